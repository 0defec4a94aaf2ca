/*
 * Checks how skin fragments are granted and counted, both by GrantSkinFrag and by the grid tile
 * that displays them. Counts live in PlayerPrefs under "SkinFrag_<type>_<index>". A grant writes
 * there directly while no shop panel exists; once one does, it goes out as a "SkinUnlock"
 * broadcast, which a probe component records. A tile must be given its skin by OnInit before it
 * adds or plays, and hiding it takes the skin away again.
 */
#include "game/shop/SkinFragGrid.h"

#include <limits>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/shop/SkinFragGrant.h"
#include "tests/game/ui/PanelTestSupport.h"

namespace game {
namespace skin_frag_grid_test {

using engine::PlayerPrefs;

// Writes down every "SkinUnlock" broadcast.
class UnlockProbe : public engine::Component {
public:
    std::vector<std::tuple<int, int, int>> unlocks;
    void Awake() override {
        Messenger::AddListener(GameDefine::Listener::SkinUnlock, this, &UnlockProbe::OnUnlock);
    }
    // Mirrors Awake, so the subscription ends together with the component.
    void OnDestroy() override {
        Messenger::RemoveListener(GameDefine::Listener::SkinUnlock, this, &UnlockProbe::OnUnlock);
    }
    void OnUnlock(int type, int index, int num) { unlocks.emplace_back(type, index, num); }
};

class SkinFragGridTest : public test::PanelTest {
protected:
    void SetUp() override {
        test::PanelTest::SetUp();
        // A minimal prefab for GetPanel to build the shop panel from. It has no fragment tiles, so
        // nothing in it answers the broadcast.
        content.Write("ShopPanel", R"({"name": "ShopPanel", "components": [
            {"type": "RectTransform"}, {"type": "ProbePanel"}]})");
        probe = runtime->CreateGameObject("Probe").AddComponent<UnlockProbe>();
    }

    // Wires the tile by hand: the icon and the number are child objects, and both references are
    // set before any call to the tile.
    SkinFragGrid& MakeTile() {
        engine::GameObject& tile = runtime->CreateGameObject("Tile");
        engine::GameObject& icon = runtime->CreateGameObject("Icon", &tile.transform());
        engine::GameObject& text = runtime->CreateGameObject("Num", &tile.transform());
        auto* grid = tile.AddComponent<SkinFragGrid>();
        grid->icon = icon.AddComponent<engine::Image>();
        grid->txtFragNum = text.AddComponent<engine::Text>();
        return *grid;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime->Frame(1.f / 60.f);
        }
    }

    test::ScreenContent content;
    UnlockProbe* probe = nullptr;
};

TEST_F(SkinFragGridTest, BeforeTheFragmentShopExistsAGrantAddsToTheStoredCount) {
    // 38 + 5 gives 43. Skin (0, 1) has no stored count, so it starts from 0, and the later grants
    // of 0 and -4 leave its 3 untouched.
    PlayerPrefs::SetInt("SkinFrag_1_2", 38);
    GrantSkinFrag(1, 2, 5);
    GrantSkinFrag(0, 1, 3);
    GrantSkinFrag(0, 1, 0);
    GrantSkinFrag(0, 1, -4);
    EXPECT_EQ(PlayerPrefs::GetInt("SkinFrag_1_2"), 43);
    EXPECT_EQ(PlayerPrefs::GetInt("SkinFrag_0_1"), 3);
    EXPECT_TRUE(probe->unlocks.empty());

    // A count at the top of the range stays there; a corrupt negative one starts again from 0.
    PlayerPrefs::SetInt("SkinFrag_2_2", std::numeric_limits<int>::max() - 1);
    // The plain sum would pass the largest int by 9 and overflow, so the count has to be capped
    // rather than added blindly.
    GrantSkinFrag(2, 2, 10);
    EXPECT_EQ(PlayerPrefs::GetInt("SkinFrag_2_2"), std::numeric_limits<int>::max());
    PlayerPrefs::SetInt("SkinFrag_2_0", -50);
    GrantSkinFrag(2, 0, 10);
    EXPECT_EQ(PlayerPrefs::GetInt("SkinFrag_2_0"), 10);
}

TEST_F(SkinFragGridTest, OnceTheFragmentShopExistsItsTileIsToldInstead) {
    // Asking for the panel is what brings it into existence, and this changes the route of the
    // grant below.
    ASSERT_NE(UIPanelManager::GetPanel(UIPanelType::ShopPanel, UIPanelLayer::Middle_1), nullptr);
    GrantSkinFrag(1, 0, 10);
    EXPECT_EQ(probe->unlocks, (std::vector<std::tuple<int, int, int>>{{1, 0, 10}}));
    // The grant must not write the count as well, or the fragments would be counted twice once a
    // tile handles the message.
    EXPECT_FALSE(PlayerPrefs::HasKey("SkinFrag_1_0")) << "the shop's tile stores them";
}

TEST_F(SkinFragGridTest, ATileOfThreeFragmentsShowsX3AndGrantsExactlyThree) {
    SkinFragGrid& tile = MakeTile();
    PlayerPrefs::SetInt("SkinFrag_0_1", 7);
    // Skin 2 is pair (0, 1). OnInit brings one fragment and each AddCount one more, and all are
    // stored at once: 7 + 1 + 1 + 1 = 10.
    tile.OnInit(2, 1);
    tile.AddCount(1);
    tile.AddCount(1);
    EXPECT_TRUE(tile.inited());
    EXPECT_EQ(tile.skinId, 2);
    EXPECT_EQ(tile.ints, std::make_pair(0, 1));
    EXPECT_EQ(tile.num, 3);
    EXPECT_EQ(tile.txtFragNum->text(), "X3");
    EXPECT_EQ(PlayerPrefs::GetInt("SkinFrag_0_1"), 10);

    // The top pool's skin 8 is (2, 2).
    SkinFragGrid& top = MakeTile();
    top.OnInit(8, 1);
    EXPECT_EQ(top.ints, std::make_pair(2, 2));
    EXPECT_EQ(PlayerPrefs::GetInt("SkinFrag_2_2"), 1);
}

TEST_F(SkinFragGridTest, AnIdleTileNeitherAddsNorPlaysAndHidingMakesItIdle) {
    SkinFragGrid& tile = MakeTile();
    tile.gameObject().SetActive(false);
    // Without OnInit the tile has no skin, so there is nothing to play and no key under which
    // AddCount could store.
    EXPECT_FALSE(tile.PlayAnim());
    tile.AddCount(2);
    EXPECT_EQ(tile.num, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("SkinFrag_0_1"));

    tile.OnInit(3, 2);
    ASSERT_TRUE(tile.PlayAnim());
    EXPECT_TRUE(tile.gameObject().activeSelf());
    // The scale starts at zero, so the tile is active but invisible until frames run.
    EXPECT_EQ(tile.transform().localScale(), glm::vec3(0.f));
    // 50 frames of 1/60 s are about 0.83 s, enough for the pop-up to end at exactly full size.
    Frames(50);
    EXPECT_EQ(tile.transform().localScale(), glm::vec3(1.f));

    // Hiding resets the tile's own fields only. The two fragments already stored for skin 3, which
    // is pair (1, 0), must survive.
    tile.gameObject().SetActive(false);
    EXPECT_FALSE(tile.inited());
    EXPECT_EQ(tile.skinId, -1);
    EXPECT_EQ(tile.num, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("SkinFrag_1_0"), 2);
}

}  // namespace skin_frag_grid_test
}  // namespace game
