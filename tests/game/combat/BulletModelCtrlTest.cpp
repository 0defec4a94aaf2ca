/*
 * Checks which models and trails a BulletModelCtrl shows for a weapon id or a bullet name. SetUp
 * builds a bullet from plain child objects and wires them into the controller's fields by hand.
 * Shown then reads the state back as a list of names, which the table test compares after each
 * ShowWeapon call. A second test checks that re-enabling the bullet clears a trail.
 */
#include "game/combat/BulletModelCtrl.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/TrailRenderer.h"

namespace game {
namespace bullet_model_ctrl_test {

// The older look selector on a hand-built bullet: named models, three special models, trails.
class BulletModelCtrlTest : public testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& root = runtime.CreateGameObject("Bullet");
        // The order counts: these become skins in the same order, and an unknown name falls back
        // to the first, bullet000.
        for (const char* name : {"bullet000", "bullet10", "bullet0306", "bulletGold"}) {
            named.push_back(&Child(root, name));
        }
        ctrl = root.AddComponent<BulletModelCtrl>();
        for (engine::GameObject* model : named) {
            ctrl->skins.emplace_back(model);
        }
        ctrl->wp2 = &Child(root, "wp2");
        ctrl->wp4 = &Child(root, "wp4");
        ctrl->bullet05 = &Child(root, "bullet05");
        ctrl->trailRenderer02 = Trail(root, "trail02");
        ctrl->trailRenderer03 = Trail(root, "trail03");
        ctrl->trailRenderer = Trail(root, "trail05");
    }

    engine::GameObject& Child(engine::GameObject& root, const char* name) {
        return runtime.CreateGameObject(name, &root.transform());
    }
    engine::TrailRenderer* Trail(engine::GameObject& root, const char* name) {
        auto* trail = Child(root, name).AddComponent<engine::TrailRenderer>();
        // Trails start switched off, so the ones Shown reports have been turned on by the
        // controller.
        trail->SetEnabled(false);
        return trail;
    }

    // Names of the models shown and of the trails running.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const auto& model : ctrl->skins) {
            if (model->activeSelf()) {
                shown.push_back(model->name());
            }
        }
        // Taking addresses lets the loop read the controller's own fields; the braced list
        // compiles only while the three fields share one type.
        for (const auto* model : {&ctrl->wp2, &ctrl->wp4, &ctrl->bullet05}) {
            if ((*model)->activeSelf()) {
                shown.push_back((*model)->name());
            }
        }
        for (const auto* trail :
             {&ctrl->trailRenderer02, &ctrl->trailRenderer03, &ctrl->trailRenderer}) {
            if ((*trail)->enabled()) {
                shown.push_back((*trail)->gameObject().name());
            }
        }
        return shown;
    }

    engine::Runtime runtime;
    std::vector<engine::GameObject*> named;
    BulletModelCtrl* ctrl = nullptr;
};

TEST_F(BulletModelCtrlTest, EachWeaponShowsItsOwnLook) {
    const struct {
        int wpId;
        const char* bulletName;
        std::vector<std::string> shown;
    } cases[] = {
        {1, "bullet000", {"bullet10"}},
        {2, "bullet000", {"wp2", "trail02"}},
        {3, "bullet000", {"bullet0306", "trail03"}},
        {4, "bullet000", {"wp4"}},
        {5, "bullet000", {"bullet05", "trail05"}},
        {6, "bullet000", {"bullet0306", "trail03"}},
        {-1, "bulletGold", {"bulletGold"}},
        {-1, "missing", {"bullet000"}},  // the first model stands in
    };
    // The cases share one bullet, so a model left on by an earlier case would appear in the next
    // list and fail it.
    for (const auto& c : cases) {
        ctrl->gameObject().SetActive(false);  // a pooled bullet going back switches its trails off
        ctrl->gameObject().SetActive(true);
        ctrl->ShowWeapon(c.wpId, c.bulletName);
        EXPECT_EQ(Shown(), c.shown) << c.wpId << " " << c.bulletName;
    }
}

TEST_F(BulletModelCtrlTest, EnablingTheBulletClearsItsTrails) {
    // The count is compared with its earlier value, since building the bullet may already have
    // cleared the trail.
    const unsigned before = ctrl->trailRenderer03->clearCount();
    ctrl->gameObject().SetActive(false);
    ctrl->gameObject().SetActive(true);
    EXPECT_EQ(ctrl->trailRenderer03->clearCount(), before + 1);
}

}  // namespace bullet_model_ctrl_test
}  // namespace game
