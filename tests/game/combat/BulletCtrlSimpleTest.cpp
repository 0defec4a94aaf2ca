#include "game/combat/BulletCtrlSimple.h"

#include <cstddef>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProjectileFixture.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "game/core/LogCapture.h"
#include "game/shop/SkinManager.h"

namespace game::test {
namespace {

using testing::Contains;
using testing::HasSubstr;

class BulletCtrlSimpleTest : public ProjectileTest {
protected:
    void SetUp() override {
        ProjectileTest::SetUp();
        const engine::Prefab* const prefab = engine::Resources::Load<engine::Prefab>("Bullet");
        ASSERT_NE(prefab, nullptr);
        ctrl = engine::Instantiate(*prefab).GetComponent<BulletCtrlSimple>();
        ASSERT_NE(ctrl, nullptr);
        ASSERT_EQ(ctrl->bullets.size(), 6u);
        ASSERT_EQ(ctrl->trailRenderers.size(), 6u);
    }

    // The index of the one weapon model shown, none when no weapon model is.
    std::optional<std::size_t> ShownModel() const {
        std::optional<std::size_t> shown;
        for (std::size_t i = 0; i < ctrl->bullets.size(); ++i) {
            if (ctrl->bullets[i]->activeSelf()) {
                EXPECT_FALSE(shown.has_value()) << "two models shown";
                shown = i;
            }
        }
        return shown;
    }
    std::optional<std::size_t> RunningTrail() const {
        std::optional<std::size_t> running;
        for (std::size_t i = 0; i < ctrl->trailRenderers.size(); ++i) {
            if (ctrl->trailRenderers[i]->enabled()) {
                EXPECT_FALSE(running.has_value()) << "two trails running";
                running = i;
            }
        }
        return running;
    }

    BulletCtrlSimple* ctrl = nullptr;
};

struct LookCase {
    const char* name;
    int wpId;
    std::optional<std::size_t> model;
    std::optional<std::size_t> trail;
};

class BulletCtrlSimpleLookTest : public BulletCtrlSimpleTest,
                                 public testing::WithParamInterface<LookCase> {};

// Each case runs after another look was shown, as on a pooled bullet.
TEST_P(BulletCtrlSimpleLookTest, ShowsOnlyTheSelectedWeaponsModelAndTrail) {
    const LookCase& c = GetParam();
    for (const int previous : {5, -1}) {
        ctrl->ShowWeapon(previous);
        SkinManager::Instance().curWpId = c.wpId;
        ctrl->InitModel();
        EXPECT_EQ(ShownModel(), c.model) << "after " << previous;
        EXPECT_EQ(RunningTrail(), c.trail) << "after " << previous;
        const bool normal = !c.model.has_value();
        EXPECT_EQ(ctrl->normalBullet->activeSelf(), normal);
        EXPECT_EQ(ctrl->trailRendererNormal->enabled(), normal);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BulletCtrlSimpleLookTest,
                         testing::Values(LookCase{"NoWeapon", -1, std::nullopt, std::nullopt},
                                         LookCase{"Weapon1", 1, 0u, 0u},
                                         LookCase{"Weapon3", 3, 2u, 2u},
                                         LookCase{"Weapon4HasNoTrail", 4, 3u, std::nullopt},
                                         LookCase{"Weapon6FiresWeapon3sModel", 6, 2u, 5u}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletCtrlSimpleTest, ClearsTheTrailItSwitchesOn) {
    const unsigned before = ctrl->trailRenderers[1]->clearCount();
    ctrl->ShowWeapon(2);
    EXPECT_EQ(ctrl->trailRenderers[1]->clearCount(), before + 1);
}

TEST_F(BulletCtrlSimpleTest, AWeaponWithoutAModelShowsTheDefaultLookAndSaysSo) {
    const LogCapture log;
    ctrl->ShowWeapon(9);
    EXPECT_EQ(ShownModel(), std::nullopt);
    EXPECT_TRUE(ctrl->normalBullet->activeSelf());
    EXPECT_THAT(log.lines(), Contains(HasSubstr("no bullet model for weapon 9")));
}

TEST_F(BulletCtrlSimpleTest, DisablingTheBulletStopsItsTrails) {
    ctrl->ShowWeapon(2);
    ctrl->gameObject().SetActive(false);
    EXPECT_EQ(RunningTrail(), std::nullopt);
    ctrl->gameObject().SetActive(true);
    ctrl->ShowWeapon(-1);
    ctrl->gameObject().SetActive(false);
    EXPECT_FALSE(ctrl->trailRendererNormal->enabled());
}

}  // namespace
}  // namespace game::test
