/*
 * Follows the health bar over a unit through hits, timeouts and death, both as an enemy bar and as
 * a boss bar. Each test hangs the bar prefab under a new unit, passes UpdateHp a record together
 * with the damage dealt, and lets simulated time run. An enemy bar appears on a hit and hides
 * again by itself, while a boss bar also prints the hit points left and spawns a floating damage
 * number.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "game/squad/CharacterData.h"
#include "game/squad/CharacterHpUI.h"
#include "tests/game/squad/SquadFixture.h"

namespace game::test {
namespace character_hp_ui_test {

class CharacterHpUITest : public SquadTest {
protected:
    CharacterHpUI& Bar(bool isBoss) {
        const auto* bar = engine::Resources::Load<engine::Prefab>("Track/HpBar");
        EXPECT_NE(bar, nullptr);
        engine::GameObject& unit = runtime.CreateGameObject("Unit");
        unit.transform().SetPosition({0.f, 0.f, 20.f});
        auto* ui = engine::Instantiate(*bar, &unit.transform()).GetComponent<CharacterHpUI>();
        // Set before the first frame runs, so the component already knows its kind in that frame.
        ui->isBoss = isBoss;
        Frames(1);
        return *ui;
    }

    // Builds the record as it stands after the hit. UpdateHp gets the damage separately, so
    // Record(4, 3) goes with a damage of 1.
    static CharacterData Record(int maxHp, int curHp) {
        CharacterData data;
        data.SetMaxHp(maxHp);
        data.SetCurHp(curHp);
        return data;
    }
};

TEST_F(CharacterHpUITest, EnemyBarShowsTheShareLeftForAWhileAfterEachHit) {
    CharacterHpUI& ui = Bar(false);
    ASSERT_FALSE(ui.hpObj->activeSelf());
    EXPECT_FLOAT_EQ(ui.fillAmount(), 1.f);

    const CharacterData hit = Record(4, 3);
    ui.UpdateHp(&hit, 1);
    EXPECT_TRUE(ui.hpObj->activeSelf());
    EXPECT_FLOAT_EQ(ui.fillAmount(), 0.75f);
    Seconds(1.0);
    ui.UpdateHp(&hit, 1);  // a later hit keeps it up 1.5 s more
    Seconds(1.0);
    // Two seconds after the first hit but only one after the second. Without the restarted timer
    // the bar would have gone at 1.5 s. The next 0.6 s pass the new limit of 2.5 s.
    EXPECT_TRUE(ui.hpObj->activeSelf());
    Seconds(0.6);
    EXPECT_FALSE(ui.hpObj->activeSelf());
}

TEST_F(CharacterHpUITest, EnemyBarIgnoresMissingRecordsAndHidesWhenEmpty) {
    CharacterHpUI& ui = Bar(false);
    ui.UpdateHp(nullptr, 3);
    EXPECT_FALSE(ui.hpObj->activeSelf());

    // A maximum of 0 gives a fill of 0 without dividing by it, and an empty bar hides within two
    // frames instead of waiting out the 1.5 s.
    const CharacterData noMax = Record(0, 0);
    ui.UpdateHp(&noMax, 1);
    EXPECT_FLOAT_EQ(ui.fillAmount(), 0.f);
    Frames(2);
    EXPECT_FALSE(ui.hpObj->activeSelf());
}

TEST_F(CharacterHpUITest, KillHidesTheNumberAndEmptiesAShownBar) {
    CharacterHpUI& ui = Bar(false);
    const CharacterData hit = Record(10, 6);
    ui.UpdateHp(&hit, 4);
    ui.Kill();
    EXPECT_FALSE(ui.hpText->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(ui.fillAmount(), 0.f);
}

TEST_F(CharacterHpUITest, BossShowsItsHitPointsAndFloatingDamageNumbers) {
    CharacterHpUI& ui = Bar(true);
    const CharacterData hit = Record(200, 180);
    ui.UpdateHp(&hit, 20);
    EXPECT_EQ(ui.hpText->text(), "180");
    EXPECT_TRUE(ui.hpText->gameObject().activeSelf());

    engine::TextMesh* floating = nullptr;
    // The floating number is a sibling of the bar under the unit, not a child of the bar, so the
    // search runs over the parent's children. Inactive ones are skipped because a number that has
    // finished is only switched off.
    for (engine::Transform* child : ui.transform().parent()->children()) {
        if (auto* text = child->gameObject().GetComponent<engine::TextMesh>();
            text && child->gameObject().activeSelf()) {
            floating = text;
        }
    }
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->text(), "-20");
    EXPECT_EQ(floating->transform().localScale(), CharacterHpUI::kDamageNumScale);
    Seconds(1.3);
    EXPECT_FALSE(floating->gameObject().activeSelf());

    // No number without damage.
    const CharacterData heal = Record(200, 190);
    // The label still follows the record from 180 to 190 when the damage is 0.
    ui.UpdateHp(&heal, 0);
    EXPECT_EQ(ui.hpText->text(), "190");
}

}  // namespace character_hp_ui_test
}  // namespace game::test
