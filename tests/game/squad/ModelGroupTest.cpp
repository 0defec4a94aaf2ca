/*
 * Checks the two components that choose which skin model a squad unit wears. MakeSkinnedUnit
 * builds a unit with several skins and one group component, a test hands the skins to the group,
 * and a broadcast then makes the selection. The result is read from which skins are active and
 * from whether the unit's animator and the skin's event component point at each other's side.
 * ModelGroupNew is driven by a single skin index, ModelGroup by a shop type and index or by the
 * player level.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UnitScene.h"
#include "game/squad/ModelGroup.h"
#include "game/squad/ModelGroupNew.h"

namespace game::test {
namespace model_group_test {

class ModelGroupTest : public UnitScene {
protected:
    // The selection is static data and would carry over into the next test, so it goes back to 0,
    // 0 here.
    void TearDown() override {
        GameData::CurSelectType = 0;
        GameData::CurSelectIndex = 0;
        UnitScene::TearDown();
    }

    // A squad unit whose "Model" holds `count` skin models "Skin0".. (only the first shown),
    // each with the soldier animator and a CharacterAnimEvent, and the group component G.
    template <class G>
    G& MakeSkinnedUnit(int count) {
        engine::GameObject& root = runtime.CreateGameObject("Unit");
        // The unit is assembled while inactive and switched on only when skins, CharacterState and
        // group are all in place, so whatever runs on activation finds the whole hierarchy.
        root.SetActive(false);
        engine::GameObject& holder = runtime.CreateGameObject("Model", &root.transform());
        for (int i = 0; i < count; ++i) {
            engine::GameObject& skin =
                runtime.CreateGameObject("Skin" + std::to_string(i), &holder.transform());
            skin.AddComponent<engine::Animator>()->controller = controller.get();
            skin.AddComponent<CharacterAnimEvent>();
            skin.SetActive(i == 0);
            skins.emplace_back(&skin);
        }
        unit = root.AddComponent<CharacterState>();
        unit->isPlayerTeam = true;
        G* const group = holder.AddComponent<G>();
        root.SetActive(true);
        Frames(1);
        return *group;
    }

    // Indices of the shown skins.
    std::string Shown() const {
        // Joins the active indices with spaces, so "7" also proves that the other skins are
        // hidden; two shown skins would read "0 7".
        std::string shown;
        for (std::size_t i = 0; i < skins.size(); ++i) {
            if (skins[i]->activeSelf()) {
                shown += (shown.empty() ? "" : " ") + std::to_string(i);
            }
        }
        return shown;
    }

    const CharacterAnimEvent* EventsOf(int skin) const {
        return skins[static_cast<std::size_t>(skin)]->GetComponent<CharacterAnimEvent>();
    }

    std::vector<engine::Ref<engine::GameObject>> skins;
    CharacterState* unit = nullptr;
};

TEST_F(ModelGroupTest, LiveShopSelectionShowsThatSkinAndRebindsTheUnit) {
    ModelGroupNew& group = MakeSkinnedUnit<ModelGroupNew>(11);
    // The group has already been through its first frame here, so the list must be read when a
    // message arrives, not at start-up.
    group.skins = skins;
    GameData::SpeedLv = 1;
    Messenger::Broadcast(GameDefine::Listener::SkinSelect2, 7, true);
    EXPECT_EQ(Shown(), "7");
    // Three links have to move together: the group's current model, the unit's animator and the
    // new skin's reference back to the unit. If one stayed behind, the unit would drive a hidden
    // model or the skin's events would miss the unit.
    EXPECT_EQ(group.curModel.Get(), skins[7].Get());
    EXPECT_EQ(unit->anim.Get(), skins[7]->GetComponent<engine::Animator>());
    EXPECT_EQ(EventsOf(7)->characterState.Get(), unit);
    // Speed level 1 adds 0.2 to the base attack speed.
    EXPECT_FLOAT_EQ(unit->anim->GetFloat("AtkSpeed"), gm->playerAtkSpeed + 0.2f);
    Frames(1);
    EXPECT_TRUE(InState(*unit, "Idle"));  // rebinding alone starts no animation
}

TEST_F(ModelGroupTest, HiddenUnitTakesTheSelectionAndFiresOnceShown) {
    ModelGroupNew& group = MakeSkinnedUnit<ModelGroupNew>(4);
    group.skins = skins;
    unit->gameObject().SetActive(false);  // a follower the squad does not show yet
    Messenger::Broadcast(GameDefine::Listener::SkinSelect2, 2, true);
    EXPECT_EQ(unit->anim.Get(), skins[2]->GetComponent<engine::Animator>());

    // The level is raised after the selection and before the unit is shown. 3 * 0.2 = 0.6
    // therefore proves that activation applies the level in force at that moment.
    GameData::SpeedLv = 3;
    unit->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(unit->anim->GetFloat("AtkSpeed"), gm->playerAtkSpeed + 0.6f);
    EXPECT_EQ(EventsOf(2)->characterState.Get(), unit);
}

TEST_F(ModelGroupTest, LiveShopSelectionNeedsOwnershipAndAModel) {
    ModelGroupNew& group = MakeSkinnedUnit<ModelGroupNew>(3);
    group.skins = skins;
    Messenger::Broadcast(GameDefine::Listener::SkinSelect2, 2, false);
    EXPECT_EQ(Shown(), "0");
    // With three skins, 3 is one past the end and -1 lies before the start; both leave skin 0
    // shown and its animator bound.
    for (const int index : {3, -1}) {
        Messenger::Broadcast(GameDefine::Listener::SkinSelect2, index, true);
        EXPECT_EQ(Shown(), "0") << index;
        EXPECT_EQ(unit->anim.Get(), skins[0]->GetComponent<engine::Animator>()) << index;
    }
}

TEST_F(ModelGroupTest, SkinSlotsAndGroupsFollowTheShopTypeAndIndex) {
    struct Case {
        int type;
        int index;
        int slot;
        int group;
    };
    // Type 0 gives 1 + index, type 1 gives 3 + index and type 2 gives 6 + index. The pairs 0,2 and
    // 3,0 match no skin and fall back to slot 1 and group 0.
    const Case cases[] = {{0, 0, 1, 1}, {0, 1, 2, 2}, {0, 2, 1, 0}, {1, 0, 3, 3},
                          {1, 2, 5, 5}, {2, 0, 6, 6}, {2, 2, 8, 8}, {3, 0, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ModelGroup::SkinSlot(c.type, c.index), c.slot) << c.type << "," << c.index;
        EXPECT_EQ(ModelGroup::GroupOf(c.type, c.index), c.group) << c.type << "," << c.index;
    }
}

TEST_F(ModelGroupTest, FragmentShopSelectionShowsItsSlotOrTheFirstModel) {
    ModelGroup& group = MakeSkinnedUnit<ModelGroup>(5);
    group.skins = skins;
    // Slots count from 1 and skins from 0: 1,1 is slot 4 and shows skin 3. 2,1 is slot 7, more
    // than the five skins here, so the first model is shown.
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{1, 1}, "3"}, {{0, 1}, "1"}, {{2, 1}, "0"}, {{0, 0}, "0"}};
    for (const auto& [selection, shown] : cases) {
        Messenger::Broadcast(GameDefine::Listener::SkinSelect, selection.first, selection.second,
                             true);
        EXPECT_EQ(Shown(), shown) << selection.first << "," << selection.second;
    }
    // The last case left skin 0 shown; an owned 1,1 would have switched to skin 3.
    Messenger::Broadcast(GameDefine::Listener::SkinSelect, 1, 1, false);
    EXPECT_EQ(Shown(), "0");
}

TEST_F(ModelGroupTest, LevelStagesShowTheSelectedGroupsModelAndStartIt) {
    ModelGroup& group = MakeSkinnedUnit<ModelGroup>(6);
    // Type 1, index 1 belongs to group 4. Group 1 holds the other three skins, so picking the
    // wrong group would show an index from 3 to 5.
    group.skinsGroup4 = {skins[0], skins[1], skins[2]};
    group.skinsGroup1 = {skins[3], skins[4], skins[5]};
    GameData::CurSelectType = 1;
    GameData::CurSelectIndex = 1;
    struct Case {
        int level;
        const char* shown;
    };
    // Level 3 shows the second model of the group, levels 6 and 4 the third.
    const Case cases[] = {{3, "1"}, {6, "2"}, {4, "2"}};
    for (const Case& c : cases) {
        GameData::PlayerLevel = c.level;
        Messenger::Broadcast(GameDefine::Listener::LevelUp);
        EXPECT_EQ(Shown(), c.shown) << c.level;
    }
    Frames(1);
    EXPECT_TRUE(InState(*unit, "Throw"));  // started: "Run", then the attack
}

}  // namespace model_group_test
}  // namespace game::test
