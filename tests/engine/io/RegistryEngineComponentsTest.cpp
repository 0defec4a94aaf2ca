#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PrefabTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"

namespace engine::test {
namespace {

class EngineComponentsTest : public PrefabTest {
protected:
    void SetUp() override {
        PrefabTest::SetUp();
        RegisterEngineComponents(ComponentRegistry::Global());
    }

    GameObject& Build(const char* json) {
        std::string error;
        prefab_ = Prefab::FromJson(nlohmann::json::parse(json), "Inline", &error);
        EXPECT_NE(prefab_, nullptr) << error;
        return Instantiate(*prefab_);
    }

    std::unique_ptr<Prefab> prefab_;
};

TEST_F(EngineComponentsTest, RegistersEveryEngineComponentOnce) {
    ComponentRegistry registry;
    LogCapture log;
    RegisterEngineComponents(registry);
    RegisterEngineComponents(registry);
    EXPECT_TRUE(log.Lines().empty()) << testing::PrintToString(log.Lines());
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody"}) {
        const ComponentType* type = registry.Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->creatable()) << name;
    }
}

TEST_F(EngineComponentsTest, PhysicsFieldsLoad) {
    GameObject& object = Build(R"({"components": [
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 3, 4]},
        {"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 2}]})");
    const BoxCollider* box = object.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
    EXPECT_EQ(box->size, glm::vec3(2, 3, 4));
    EXPECT_EQ(object.GetComponent<CapsuleCollider>()->direction, CapsuleCollider::kAlongZ);
}

}  // namespace
}  // namespace engine::test
