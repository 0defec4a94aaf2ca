/*
 * Checks the shipped soldier prefabs against what the squad code expects of them, using the real
 * content folder on a headless backend. The fixture loads the content and tables, switches the
 * game manager off and adds a bullet pool; Spawn then loads a prefab, instantiates it and runs a
 * frame. The tests look at the probes, at skins that are colours of one figure instead of separate
 * models, at firing and at the muzzles of picked weapons. Skins are chosen by the same broadcasts
 * that the shops use.
 */
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include "engine/core/SourceTree.h"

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
#include "game/core/Messenger.h"
#include "game/core/PoolManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/squad/CharacterAnimEvent.h"
#include "game/squad/CharacterState.h"
#include "game/squad/ModelGroupNew.h"
#include "game/squad/PlayerOnTrigger.h"

namespace game {
namespace soldier_content_test {

// Valid skin indices run from 0 to 10.
constexpr int kSkinCount = 11;

// The game's own soldier templates, instantiated in an otherwise empty scene.
class SoldierContentTest : public testing::Test {
protected:
    // The backend has to be current before content is loaded. A failed load stops the set-up with
    // the loader's own message.
    void SetUp() override {
        engine::Backend::SetCurrent(&backend);
        std::string error;
        ASSERT_TRUE(SetUpContent(engine::SourceTree() / "content", tables, &error)) << error;
        // The units are tested alone, so the game flow must not run alongside them.
        GameManager::Instance().SetEnabled(false);
        // Firing takes its bullets from this pool, and the firing test counts them there.
        runtime.CreateGameObject("PoolManager").AddComponent<PoolManager>();
    }
    // The tables are a member of the fixture, so GameTable must let go of them before the fixture
    // is destroyed.
    void TearDown() override {
        GameTable::UseTables(nullptr);
        engine::Backend::SetCurrent(nullptr);
    }

    CharacterState& Spawn(const char* path) {
        const engine::Prefab* const prefab = engine::Resources::Load<engine::Prefab>(path);
        EXPECT_NE(prefab, nullptr) << path << ": " << engine::Resources::lastError();
        engine::GameObject& object = engine::Instantiate(*prefab);
        // Gives the unit a frame to start, so the references it looks up are set before a test
        // reads them.
        runtime.Frame(engine::HeadlessBackend::kFrameDelta);
        CharacterState* const unit = object.GetComponent<CharacterState>();
        EXPECT_NE(unit, nullptr) << path;
        return *unit;
    }

    static engine::GameObject& Figure(CharacterState& unit) {
        return unit.transform().Find("Model/Figure")->gameObject();
    }

    // Counts the root itself and then its descendants, so a childless object gives 1.
    static int ObjectsIn(const engine::Transform& root) {
        int count = 1;
        for (int i = 0; i < root.childCount(); ++i) {
            count += ObjectsIn(*root.GetChild(i));
        }
        return count;
    }

    void Seconds(double seconds) {
        // Adding 0.5 rounds to the nearest frame; without it a product of 17.999 would be cut to
        // 17 frames instead of 18.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            runtime.Frame(engine::HeadlessBackend::kFrameDelta);
        }
    }

    // Members are destroyed in reverse order, so the backend outlives the runtime that was built
    // after it.
    engine::HeadlessBackend backend;
    engine::Runtime runtime;
    Tables tables;
};

TEST_F(SoldierContentTest, LeaderAndFollowerAreSquadUnitsWithTheirProbes) {
    // The leader and the followers differ in the isPlayer flag and in the tag of their probe; the
    // rest of the checks apply to both.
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
        // The probe must point at this very unit, or its hits would land on nobody or on another
        // member.
        EXPECT_EQ(probe.GetComponent<PlayerOnTrigger>()->characterState.Get(), &unit) << path;
        ASSERT_NE(unit.addEff, nullptr) << path;
        ASSERT_NE(unit.wpEff, nullptr) << path;
        EXPECT_EQ(unit.footPoint.Get(), &unit.transform()) << path;
    }
}

TEST_F(SoldierContentTest, OneLightFigureWhoseBodyTakesEachOfElevenSkinColours) {
    CharacterState& unit = Spawn("Squad/Soldier");
    // A full squad multiplies this number, so the prefab is held to 30 objects, the root included.
    EXPECT_LE(ObjectsIn(unit.transform()), 30);
    engine::GameObject& model = unit.transform().Find("Model")->gameObject();
    // A single child under "Model" means that changing skin cannot swap models; only the body
    // colour may change.
    ASSERT_EQ(model.transform().childCount(), 1);
    const auto* const group = model.GetComponent<ModelGroupNew>();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->skinColors.size(), static_cast<std::size_t>(kSkinCount));
    ASSERT_EQ(&unit.bodyColor->gameObject(), &Figure(unit).transform().Find("Body")->gameObject());
    EXPECT_EQ(unit.bodyColor->color, group->skinColors[0]);

    std::set<std::tuple<float, float, float>> colours;
    // Counting down makes the first broadcast a real change, since the unit starts in skin 0, and
    // ends on skin 0, which the check of the unowned skin below relies on.
    for (int i = kSkinCount - 1; i >= 0; --i) {
        Messenger::Broadcast(GameDefine::Listener::SkinSelect2, i, true);
        const engine::Color& c = unit.bodyColor->color;
        EXPECT_EQ(c, group->skinColors[static_cast<std::size_t>(i)]) << i;
        // The set drops duplicates, so a size of 11 proves that no two skins share a colour.
        colours.emplace(c.r, c.g, c.b);
        EXPECT_EQ(unit.anim.Get(), Figure(unit).GetComponent<engine::Animator>()) << i;
    }
    EXPECT_EQ(colours.size(), static_cast<std::size_t>(kSkinCount));
    Messenger::Broadcast(GameDefine::Listener::SkinSelect2, 3, false);
    EXPECT_EQ(unit.bodyColor->color, group->skinColors[0]);  // not owned: unchanged

    // The fragment shop's selection: type 1, index 1 is the fourth skin.
    Messenger::Broadcast(GameDefine::Listener::SkinSelect, 1, 1, true);
    // Copied now, so the check after the flash compares with the colour chosen before the hit.
    const engine::Color fourth = group->skinColors[3];
    EXPECT_EQ(unit.bodyColor->color, fourth);
    // The hit turns the body white within the call. The flash must then return to the fourth
    // colour, not to skin 0, which the unit wore at the start.
    unit.OnHit(1);
    EXPECT_EQ(unit.bodyColor->color, engine::Color::White());
    Seconds(1.0);
    EXPECT_EQ(unit.bodyColor->color, fourth);  // the flash ends in the skin's colour
}

TEST_F(SoldierContentTest, TheFigureFiresInAnotherSkin) {
    CharacterState& unit = Spawn("Squad/Soldier");
    // Picks the last skin, so the firing checks run on a figure that is no longer in its starting
    // colour.
    Messenger::Broadcast(GameDefine::Listener::SkinSelect2, kSkinCount - 1, true);
    const auto* const events = Figure(unit).GetComponent<CharacterAnimEvent>();
    EXPECT_EQ(events->characterState.Get(), &unit);
    EXPECT_EQ(events->curFirePos->gameObject().name(), "ShootPoint");

    unit.anim->SetTrigger("Shoot");
    // One loop takes 0.6 / 1.4 = 0.43 s: the second ends at 0.86 s, the third would end at 1.29 s.
    Seconds(1.0);  // 0.6 s clip at 1.4: two shots
    const auto* const pool =
        PoolManager::Instance()->PoolOf(*engine::Resources::Load<engine::Prefab>("Bullet"));
    ASSERT_NE(pool, nullptr);
    // Used items are bullets not yet back in the pool, so both shots must still be out at the end
    // of the second.
    EXPECT_EQ(pool->CountUsedItems(), 2);
}

TEST_F(SoldierContentTest, PickedWeaponsMoveTheMuzzleToTheirModel) {
    CharacterState& unit = Spawn("Squad/Soldier");
    auto* const events = Figure(unit).GetComponent<CharacterAnimEvent>();
    // Read before the first change, because ChangeWeapon moves curFirePos to another muzzle.
    const float handMuzzleZ = events->curFirePos->position().z;
    // The muzzle number is not the weapon id: weapon 3 fires from ShootPoint_2 and weapon 6 from
    // ShootPoint_4.
    const std::tuple<int, const char*, const char*> cases[] = {{1, "weapon01_1", "ShootPoint_1"},
                                                               {3, "weapon03_1", "ShootPoint_2"},
                                                               {5, "weapon05_1", "ShootPoint_3"},
                                                               {6, "weapon06_1", "ShootPoint_4"}};
    for (const auto& [id, model, muzzle] : cases) {
        // The weapons are changed one after another on the same unit, so the later cases also
        // cover a switch from one picked weapon to the next.
        events->ChangeWeapon(id);
        EXPECT_TRUE(events->Handl->Find(model)->gameObject().activeSelf()) << id;
        EXPECT_FALSE(events->originWp->activeSelf()) << id;
        EXPECT_EQ(events->curFirePos->gameObject().name(), muzzle) << id;
        EXPECT_GT(events->curFirePos->position().z, handMuzzleZ) << id;
    }
}

}  // namespace soldier_content_test
}  // namespace game
