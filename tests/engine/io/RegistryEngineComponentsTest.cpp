/*
 * Checks that the engine's own components can be built from templates. The fixture adds them to
 * the global registry on top of the test types, and Build turns a JSON literal into live objects
 * whose state is then compared with the literal. The first test uses a registry of its own for the
 * registration itself; the others cover physics and camera fields, UI widgets and a controller
 * asset loaded from a temporary content folder.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "IoTestFiles.h"
#include "PrefabTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace registry_engine_components_test {

class EngineComponentsTest : public PrefabTest {
protected:
    // The global registry outlives a test, so from the second test on the components are
    // registered again; the first test checks that repeating this logs nothing.
    void SetUp() override {
        PrefabTest::SetUp();
        RegisterEngineComponents(ComponentRegistry::Global());
    }

    // The template is kept in prefab_, so a second call in one test would replace the one before
    // it. A syntax error in the literal throws before the loader runs.
    GameObject& Build(const char* json) {
        std::string error;
        prefab_ = Prefab::FromJson(nlohmann::json::parse(json), "Inline", &error);
        EXPECT_NE(prefab_, nullptr) << error;
        return Instantiate(*prefab_);
    }

    std::unique_ptr<Prefab> prefab_;
};

TEST_F(EngineComponentsTest, RegistersEveryEngineComponentOnce) {
    // A local registry starts empty, so the result does not depend on what SetUp put into the
    // global one.
    ComponentRegistry registry;
    LogCapture log;
    RegisterEngineComponents(registry);
    RegisterEngineComponents(registry);
    // Both calls ran under the capture, so a complaint about duplicate names would show up here.
    EXPECT_TRUE(log.Lines().empty()) << testing::PrintToString(log.Lines());
    for (const char* name :
         {"BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody", "Camera", "AudioSource",
          "Animator", "RectTransform", "Canvas", "CanvasGroup", "RectMask", "Image", "Text",
          "Button", "Slider", "Toggle"}) {
        const ComponentType* type = registry.Find(name);
        ASSERT_NE(type, nullptr) << name;
        // Being known by name is not enough for a template, which also has to create the
        // component.
        EXPECT_TRUE(type->creatable()) << name;
    }
}

TEST_F(EngineComponentsTest, PhysicsAndCameraFieldsLoad) {
    GameObject& object = Build(R"({"components": [
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 3, 4]},
        {"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 2},
        {"type": "Camera", "fieldOfView": 45, "cullingMask": 4294967295}]})");
    const BoxCollider* box = object.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
    EXPECT_EQ(box->size, glm::vec3(2, 3, 4));
    // The file gives the number 2 here, not a name.
    EXPECT_EQ(object.GetComponent<CapsuleCollider>()->direction, CapsuleCollider::kAlongZ);
    EXPECT_FLOAT_EQ(object.GetComponent<Camera>()->fieldOfView, 45.f);
    // 4294967295 is the largest unsigned 32-bit value. Going through a signed int or a float would
    // lose it.
    EXPECT_EQ(object.GetComponent<Camera>()->cullingMask, 0xffffffffu);
}

TEST_F(EngineComponentsTest, UiWidgetsLoadThroughTheirSetters) {
    GameObject& panel = Build(R"({"components": [
            {"type": "RectTransform", "sizeDelta": [200, 100], "anchoredPosition": [10, 20]},
            {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
        "children": [
            {"name": "m_Btn_play", "components": [
                {"type": "RectTransform"},
                {"type": "Image", "color": "#FF000080", "imageType": "Filled", "fillMethod": "Radial360",
                 "fillAmount": 0.25},
                {"type": "Button", "interactable": false, "targetGraphic": "m_Btn_play",
                 "colors": {"pressed": [0, 0, 0]}}]},
            {"name": "m_Txt_gold", "components": [
                {"type": "RectTransform"},
                {"type": "Text", "text": "金币 100", "fontSize": 30, "alignment": "MiddleCenter"}]},
            {"name": "m_Sld_volume", "components": [
                {"type": "RectTransform"},
                {"type": "Slider", "value": 7, "maxValue": 10, "wholeNumbers": true}]}]})");
    EXPECT_EQ(panel.GetComponent<RectTransform>()->sizeDelta(), glm::vec2(200, 100));
    EXPECT_EQ(panel.GetComponent<RectTransform>()->anchoredPosition(), glm::vec2(10, 20));
    EXPECT_FLOAT_EQ(panel.GetComponent<CanvasGroup>()->alpha(), 0.5f);
    EXPECT_FALSE(panel.GetComponent<CanvasGroup>()->blocksRaycasts());

    GameObject* play = panel.Find("m_Btn_play");
    const Image* image = play->GetComponent<Image>();
    EXPECT_FLOAT_EQ(image->color().r, 1.f);
    // The fourth byte of #FF000080 is 80 hex, which is 128.
    EXPECT_FLOAT_EQ(image->color().a, 128.f / 255.f);
    // Names in the file go without the k of the C++ constants: Filled gives kFilled.
    EXPECT_EQ(image->type(), ImageType::kFilled);
    EXPECT_EQ(image->fillMethod(), FillMethod::kRadial360);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    const Button* button = play->GetComponent<Button>();
    EXPECT_FALSE(button->interactable());
    // The path counts from the panel, the root of the template, and leads back to the button's own
    // object; the field takes the Image on it.
    EXPECT_EQ(button->targetGraphic(), image);
    EXPECT_FLOAT_EQ(button->colors().pressed.r, 0.f);

    const Text* gold = panel.Find("m_Txt_gold")->GetComponent<Text>();
    EXPECT_EQ(gold->text(), "金币 100");
    EXPECT_EQ(gold->fontSize(), 30);
    EXPECT_EQ(gold->alignment(), TextAnchor::kMiddleCenter);

    // The range is applied before the value, whatever the order in the file.
    EXPECT_FLOAT_EQ(panel.Find("m_Sld_volume")->GetComponent<Slider>()->value(), 7.f);
}

TEST_F(EngineComponentsTest, AnimatorControllersLoadByResourcePath) {
    TempDir dir;
    std::filesystem::create_directories(dir / "resources/Anim");
    // A resource path maps to a file under resources with .json added: Anim/Soldier is
    // resources/Anim/Soldier.json.
    WriteText(dir / "resources/Anim/Soldier.json",
              R"({"states": [{"name": "Idle", "length": 1, "loop": true}]})");
    // The misspelt key is intended: it makes the controller fail to load, and the last check looks
    // for it in the error.
    WriteText(dir / "resources/Anim/Broken.json", R"({"states": [{"name": "Idle", "lenght": 1}]})");
    // Replaces the root set in SetUp, so it has to come before Build resolves the controller path.
    Resources::SetContentRoot(dir.Path());

    GameObject& soldier = Build(R"({"components": [
        {"type": "Animator", "controller": "Anim/Soldier", "applyRootMotion": true}]})");
    const Animator* animator = soldier.GetComponent<Animator>();
    ASSERT_NE(animator->controller, nullptr);
    // Same pointer as a direct load, so the component shares the loaded controller.
    EXPECT_EQ(animator->controller, Resources::Load<AnimatorController>("Anim/Soldier"));
    EXPECT_EQ(animator->controller->states().front().name, "Idle");
    EXPECT_TRUE(animator->applyRootMotion);

    std::string error;
    EXPECT_EQ(Prefab::FromJson(
                  nlohmann::json::parse(
                      R"({"components": [{"type": "Animator", "controller": "Anim/Broken"}]})"),
                  "Inline", &error),
              nullptr);
    // The message must name both the field in the template and, in the next check, the cause
    // inside the controller file.
    EXPECT_NE(error.find("/components/0/controller: resource \"Anim/Broken\" does not load"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("lenght"), std::string::npos) << error;
}

}  // namespace registry_engine_components_test
}  // namespace engine::test
