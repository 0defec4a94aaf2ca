#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include "engine/core/SourceTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Backend.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameContent.h"
#include "game/core/GameDefine.h"
#include "game/core/LogCapture.h"
#include "game/core/Messenger.h"
#include "game/core/PoolManager.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/squad/CharacterAnimEvent.h"
#include "game/squad/CharacterState.h"
#include "game/squad/ModelGroupNew.h"
#include "game/squad/PlayerOnTrigger.h"

namespace game {
namespace {

using testing::Contains;
using testing::HasSubstr;

constexpr int kSkinCount = 11;

// The game's own soldier templates, instantiated in an otherwise empty scene.
class SoldierContentTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Backend::SetCurrent(&backend);
        std::string error;
        ASSERT_TRUE(SetUpContent(engine::SourceTree() / "content", tables, &error)) << error;
        GameManager::Instance().SetEnabled(false);
        runtime.CreateGameObject("PoolManager").AddComponent<PoolManager>();
    }
    void TearDown() override {
        GameTable::UseTables(nullptr);
        engine::Backend::SetCurrent(nullptr);
    }

    CharacterState& Spawn(const char* path) {
        const engine::Prefab* const prefab = engine::Resources::Load<engine::Prefab>(path);
        EXPECT_NE(prefab, nullptr) << path << ": " << engine::Resources::lastError();
        engine::GameObject& object = engine::Instantiate(*prefab);
        runtime.Frame(engine::HeadlessBackend::kFrameDelta);
        CharacterState* const unit = object.GetComponent<CharacterState>();
        EXPECT_NE(unit, nullptr) << path;
        return *unit;
    }

    static engine::GameObject& Model(CharacterState& unit) {
        return unit.transform().Find("Model/Skin0")->gameObject();
    }

    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            runtime.Frame(engine::HeadlessBackend::kFrameDelta);
        }
    }

    engine::HeadlessBackend backend;
    engine::Runtime runtime;
    Tables tables;
};

TEST_F(SoldierContentTest, LeaderAndFollowerAreSquadUnitsWithTheirProbes) {
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"Squad/Leader", true, "Player"}, {"Squad/Soldier", false, "Soldier"}};
    for (const auto& [path, isLeader, tag] : cases) {
        CharacterState& unit = Spawn(path);
        EXPECT_TRUE(unit.isPlayerTeam) << path;
        EXPECT_EQ(unit.isPlayer, isLeader) << path;
        EXPECT_EQ(unit.transform().GetChild(0)->gameObject().name(), "Model") << path;
        const engine::GameObject& probe = unit.transform().Find("Probe")->gameObject();
        EXPECT_EQ(probe.tag(), tag) << path;
        EXPECT_EQ(probe.layer(), engine::Layers::NameToLayer("Player")) << path;
        const auto* const volume = probe.GetComponent<engine::CapsuleCollider>();
        ASSERT_NE(volume, nullptr) << path;
        EXPECT_TRUE(volume->isTrigger) << path;
        EXPECT_EQ(probe.GetComponent<PlayerOnTrigger>()->characterState.Get(), &unit) << path;
        ASSERT_NE(unit.addEff, nullptr) << path;
        ASSERT_NE(unit.wpEff, nullptr) << path;
        EXPECT_EQ(unit.footPoint.Get(), &unit.transform()) << path;
    }
}

int ObjectsIn(const engine::Transform& root) {
    int count = 1;
    for (const engine::Transform* const child : root.children()) {
        count += ObjectsIn(*child);
    }
    return count;
}

TEST_F(SoldierContentTest, ElevenSkinsInDifferentColoursOnOneLeanModel) {
    CharacterState& unit = Spawn("Squad/Soldier");
    const auto* const group =
        unit.transform().Find("Model")->gameObject().GetComponent<ModelGroupNew>();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->skinColors.size(), static_cast<std::size_t>(kSkinCount));
    std::set<std::tuple<float, float, float>> colours;
    for (const engine::Color& c : group->skinColors) {
        colours.emplace(c.r, c.g, c.b);
    }
    EXPECT_EQ(colours.size(), static_cast<std::size_t>(kSkinCount));
    EXPECT_EQ(unit.transform().Find("Model")->childCount(), 1);
    EXPECT_LE(ObjectsIn(unit.transform()), 30);
    EXPECT_EQ(unit.anim.Get(), Model(unit).GetComponent<engine::Animator>());
    EXPECT_EQ(&unit.bodyColor->gameObject(), &Model(unit).transform().Find("Body")->gameObject());
    EXPECT_EQ(unit.bodyColor->color, group->skinColors[0]);
}

class SoldierSkinTest : public SoldierContentTest {
protected:
    void TearDown() override {
        GameData::SpeedLv = 0;
        SoldierContentTest::TearDown();
    }
};

TEST_F(SoldierSkinTest, EverySkinPaintsTheBodyRebindsTheUnitAndFires) {
    CharacterState& unit = Spawn("Squad/Soldier");
    const auto& colours =
        unit.transform().Find("Model")->gameObject().GetComponent<ModelGroupNew>()->skinColors;
    for (int i = kSkinCount - 1; i >= 0; --i) {
        Messenger::Broadcast(GameDefine::Listener::SkinSelect2, i, true);
        const engine::Color& colour = colours[static_cast<std::size_t>(i)];
        EXPECT_EQ(unit.bodyColor->color, colour) << i;
        unit.OnHit(1);
        EXPECT_EQ(unit.bodyColor->color, engine::Color::White()) << i;
        Seconds(0.5);
        EXPECT_EQ(unit.bodyColor->color, colour) << "the flash ends in the skin's colour, " << i;
    }
    const auto* const events = Model(unit).GetComponent<CharacterAnimEvent>();
    EXPECT_EQ(events->characterState.Get(), &unit);
    EXPECT_EQ(events->curFirePos->gameObject().name(), "ShootPoint");

    unit.anim->SetTrigger("Shoot");
    Seconds(1.0);  // 0.6 s clip at 1.4: two shots
    const auto* const pool =
        PoolManager::Instance()->PoolOf(*engine::Resources::Load<engine::Prefab>("Bullet"));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->CountUsedItems(), 2);

    GameData::SpeedLv = 2;
    Messenger::Broadcast(GameDefine::Listener::SkinSelect2, 0, true);
    const GameManager& gm = GameManager::Instance();
    EXPECT_FLOAT_EQ(unit.anim->GetFloat("AtkSpeed"),
                    gm.playerShootAtkSpeed + gm.playerAtkSpeed + 0.4f);
}

TEST_F(SoldierSkinTest, SelectionNeedsOwnershipAndAKnownSkin) {
    CharacterState& unit = Spawn("Squad/Soldier");
    const engine::Color first = unit.bodyColor->color;
    const test::LogCapture log;
    Messenger::Broadcast(GameDefine::Listener::SkinSelect2, 2, false);
    for (const int index : {kSkinCount, -1}) {
        Messenger::Broadcast(GameDefine::Listener::SkinSelect2, index, true);
    }
    EXPECT_EQ(unit.bodyColor->color, first);
    EXPECT_EQ(unit.originColor, first);
    EXPECT_THAT(log.lines(), Contains(HasSubstr("has no skin 11 (it has 11)")));
}

TEST_F(SoldierContentTest, PickedWeaponsMoveTheMuzzleToTheirModel) {
    CharacterState& unit = Spawn("Squad/Soldier");
    auto* const events = Model(unit).GetComponent<CharacterAnimEvent>();
    const float handMuzzleZ = events->curFirePos->position().z;
    const std::tuple<int, const char*, const char*> cases[] = {{1, "weapon01_1", "ShootPoint_1"},
                                                               {3, "weapon03_1", "ShootPoint_2"},
                                                               {5, "weapon05_1", "ShootPoint_3"},
                                                               {6, "weapon06_1", "ShootPoint_4"}};
    for (const auto& [id, model, muzzle] : cases) {
        events->ChangeWeapon(id);
        EXPECT_TRUE(events->Handl->Find(model)->gameObject().activeSelf()) << id;
        EXPECT_FALSE(events->originWp->activeSelf()) << id;
        EXPECT_EQ(events->curFirePos->gameObject().name(), muzzle) << id;
        EXPECT_GT(events->curFirePos->position().z, handMuzzleZ) << id;
    }
}

}  // namespace
}  // namespace game
