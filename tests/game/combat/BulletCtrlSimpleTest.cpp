/*
 * Checks how a bullet's mesh and trail change with the selected weapon, on an instance built from
 * the real prefab. ShowWeapon takes a weapon id directly, while InitModel takes it from
 * SkinManager. The fixture reads the look back by comparing colours with the controller's own
 * tables, which works because the colours within each table differ. Since a pooled bullet keeps
 * its old look, many cases apply one look on top of another.
 */
#include "game/combat/BulletCtrlSimple.h"

#include <cstddef>
#include <optional>
#include <set>
#include <tuple>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProjectileFixture.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "game/core/LogCapture.h"
#include "game/shop/SkinManager.h"

namespace game::test {
namespace bullet_ctrl_simple_test {

using testing::Contains;
using testing::HasSubstr;

// Lies beyond the six trail indices, so the default trail cannot be mistaken for a weapon's.
constexpr std::size_t kNormal = 99;

class BulletCtrlSimpleTest : public ProjectileTest {
protected:
    void SetUp() override {
        ProjectileTest::SetUp();
        const engine::Prefab* const prefab = engine::Resources::Load<engine::Prefab>("Bullet");
        ASSERT_NE(prefab, nullptr);
        engine::GameObject& bullet = engine::Instantiate(*prefab);
        ctrl = bullet.GetComponent<BulletCtrlSimple>();
        ASSERT_NE(ctrl, nullptr);
        // The controller must refer to the renderers on its own object, or the tests would inspect
        // a mesh and trail that are not the bullet's.
        ASSERT_EQ(ctrl->model.Get(), bullet.GetComponent<engine::MeshRenderer>());
        ASSERT_EQ(ctrl->trail.Get(), bullet.GetComponent<engine::TrailRenderer>());
        // One entry per weapon: weapon 1 uses index 0 and weapon 6 index 5.
        ASSERT_EQ(ctrl->modelColors.size(), 6u);
        ASSERT_EQ(ctrl->trailColors.size(), 6u);
    }

    // The weapon model whose look the mesh wears, none for the default look.
    std::optional<std::size_t> ShownModel() const {
        const engine::MeshRenderer& mesh = *ctrl->model;
        // Shape, size and colour must all match, so a half-restored default look does not pass as
        // the default.
        if (mesh.shape == ctrl->normalShape && mesh.size == ctrl->normalSize &&
            mesh.color == ctrl->normalColor) {
            return std::nullopt;
        }
        // Weapon looks share one shape and size and differ only in colour, so colour alone gives
        // the index.
        EXPECT_EQ(mesh.shape, ctrl->modelShape);
        EXPECT_EQ(mesh.size, ctrl->modelSize);
        for (std::size_t i = 0; i < ctrl->modelColors.size(); ++i) {
            if (mesh.color == ctrl->modelColors[i]) {
                return i;
            }
        }
        ADD_FAILURE() << "the mesh wears no look";
        return std::nullopt;
    }
    // The weapon whose trail runs (by trail colour); none when no trail runs, kNormal for the
    // default trail.
    std::optional<std::size_t> RunningTrail() const {
        const engine::TrailRenderer& trail = *ctrl->trail;
        // A stopped trail keeps its last colour, so the enabled flag has to be asked first.
        if (!trail.enabled()) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < ctrl->trailColors.size(); ++i) {
            if (trail.color == ctrl->trailColors[i]) {
                return i;
            }
        }
        // A running trail without a weapon's colour must wear the default one; any other colour
        // fails here.
        EXPECT_EQ(trail.color, ctrl->normalTrailColor);
        return kNormal;
    }

    BulletCtrlSimple* ctrl = nullptr;
};

TEST_F(BulletCtrlSimpleTest, EveryLookIsItsOwnColour) {
    // A set drops duplicates, so two equal colours would make it smaller than the number of looks
    // put in.
    std::set<std::tuple<float, float, float>> models;
    for (const engine::Color& c : ctrl->modelColors) {
        models.emplace(c.r, c.g, c.b);
    }
    models.emplace(ctrl->normalColor.r, ctrl->normalColor.g, ctrl->normalColor.b);
    // Six weapon models plus the default look.
    EXPECT_EQ(models.size(), 7u);
    std::set<std::tuple<float, float, float>> trails;
    for (const engine::Color& c : ctrl->trailColors) {
        trails.emplace(c.r, c.g, c.b);
    }
    EXPECT_EQ(trails.size(), 6u);
}

struct LookCase {
    const char* name;
    int wpId;
    std::optional<std::size_t> model;
    std::optional<std::size_t> trail;
};

class BulletCtrlSimpleLookTest : public BulletCtrlSimpleTest,
                                 public testing::WithParamInterface<LookCase> {};

// Each case runs after another look was shown, as on a pooled bullet.
TEST_P(BulletCtrlSimpleLookTest, WearsOnlyTheSelectedWeaponsModelAndTrail) {
    const LookCase& c = GetParam();
    // The earlier looks are a weapon with another model, one that switches the trail off, and the
    // default. Each must be fully replaced, whatever it left behind.
    for (const int previous : {5, 4, -1}) {
        ctrl->ShowWeapon(previous);
        // InitModel takes no argument, so the selection has to be in place before the call.
        SkinManager::Instance().curWpId = c.wpId;
        ctrl->InitModel();
        EXPECT_EQ(ShownModel(), c.model) << "after " << previous;
        EXPECT_EQ(RunningTrail(), c.trail) << "after " << previous;
    }
}

// Indices are one below the weapon id. Weapon 6 breaks the pattern for its model, borrowing index
// 2 from weapon 3, but keeps its own trail at index 5. Weapon 4 has a model and no trail, and -1
// means no weapon.
INSTANTIATE_TEST_SUITE_P(Cases, BulletCtrlSimpleLookTest,
                         testing::Values(LookCase{"NoWeapon", -1, std::nullopt, kNormal},
                                         LookCase{"Weapon1", 1, 0u, 0u},
                                         LookCase{"Weapon3", 3, 2u, 2u},
                                         LookCase{"Weapon4HasNoTrail", 4, 3u, std::nullopt},
                                         LookCase{"Weapon6FiresWeapon3sModel", 6, 2u, 5u}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletCtrlSimpleTest, ClearsTheTrailItSwitchesOn) {
    // Only growth matters, since setting up the bullet may already have cleared the trail.
    const unsigned before = ctrl->trail->clearCount();
    ctrl->ShowWeapon(2);
    EXPECT_GT(ctrl->trail->clearCount(), before);
    EXPECT_TRUE(ctrl->trail->enabled());
}

TEST_F(BulletCtrlSimpleTest, AWeaponWithoutAModelShowsTheDefaultLookAndSaysSo) {
    // The capture has to exist before the call that writes the message.
    const LogCapture log;
    // Puts on a weapon's look first, so the unknown id has to bring the default back and not
    // merely leave it alone.
    ctrl->ShowWeapon(2);
    ctrl->ShowWeapon(9);
    EXPECT_EQ(ShownModel(), std::nullopt);
    EXPECT_EQ(RunningTrail(), kNormal);
    EXPECT_THAT(log.lines(), Contains(HasSubstr("no bullet model for weapon 9")));
}

TEST_F(BulletCtrlSimpleTest, DisablingTheBulletStopsItsTrail) {
    // Covers a weapon's trail and the default one, as both are running when the bullet is switched
    // off.
    for (const int wpId : {2, -1}) {
        ctrl->ShowWeapon(wpId);
        ctrl->gameObject().SetActive(false);
        EXPECT_FALSE(ctrl->trail->enabled()) << wpId;
        // Switched on again so that the next round starts from an active bullet.
        ctrl->gameObject().SetActive(true);
    }
}

TEST_F(BulletCtrlSimpleTest, TheHomingBulletIsOneObject) {
    const engine::Prefab* const prefab = engine::Resources::Load<engine::Prefab>("TraceBullet");
    ASSERT_NE(prefab, nullptr);
    const engine::GameObject& bullet = engine::Instantiate(*prefab);
    // Mesh, trail and controller sit on the root object with no children beneath it.
    EXPECT_EQ(bullet.transform().childCount(), 0);
    const auto* const homing = bullet.GetComponent<BulletCtrlSimple>();
    ASSERT_NE(homing, nullptr);
    EXPECT_EQ(homing->model.Get(), bullet.GetComponent<engine::MeshRenderer>());
    // The two prefabs carry separate copies of the colour table, and a weapon must look the same
    // on both, so a change to one has to be made in the other.
    EXPECT_EQ(homing->modelColors, ctrl->modelColors);
}

}  // namespace bullet_ctrl_simple_test
}  // namespace game::test
