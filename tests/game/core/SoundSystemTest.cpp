/*
 * Drives SoundSystem with short generated clips and a headless backend, stepping frames by hand so
 * that the end of a clip falls on a known frame. Sounds move between two places: Play puts one in
 * playing() and counts it as enabled in the pool of its id, and finishing or stopping moves it to
 * the disabled side, where a later Play picks it up again. The tests check these counts together
 * with object identity, volume, pausing and logged failures. Most of them obtain the system
 * through System(), which also reads the table; those that call Instance() directly are about
 * creation or the state before that.
 */
#include "game/core/SoundSystem.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/platform/HeadlessBackend.h"
#include "game/core/CoreComponents.h"
#include "game/core/LogCapture.h"
#include "game/core/SoundDefine.h"
#include "game/core/SoundTestContent.h"
#include "game/data/GameData.h"

namespace game::Framework {
namespace sound_system_test {

using testing::Contains;
using testing::HasSubstr;

// Must match the message that Play logs when it has no clip for an id; the tests look for it as a
// substring.
constexpr char kLoadFailure[] = "从资源中读取特效资源失败";
constexpr float kFrame = engine::HeadlessBackend::kFrameDelta;

// The frame counts follow from 60 frames a second: 0.25 * 60 = 15. Several tests step by these
// counts as literals, so a changed length must be changed there too.
constexpr double kCoinSeconds = 0.25;   // 15 frames
constexpr double kWinSeconds = 1.0;     // 60 frames
constexpr double kClickSeconds = 0.05;  // 3 frames

// The system lives in the fixture's runtime, so each test starts with a new one and empty pools.
class SoundSystemTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Backend::SetCurrent(&backend);
        GameData::IsSound = true;
        content.WriteClip("Sounds/Bgm", 2.0);
        content.WriteClip("Sounds/Coin", kCoinSeconds);
        content.WriteClip("Sounds/Win", kWinSeconds);
        content.WriteClip("Sounds/Click", kClickSeconds);
        // Id 6 (Throw) names a clip that is not written, and ShieldRf has no row at all. The
        // failure tests need both: a path that does not load, and an id without a path.
        content.WriteTable(R"([
            {"Id": 1, "path": "Sounds/Bgm"},
            {"Id": 4, "path": "Sounds/Coin"},
            {"Id": 5, "path": "Sounds/Win"},
            {"Id": 203, "path": "Sounds/Click"},
            {"Id": 6, "path": "Sounds/NotThere"}])");
    }
    // The content root is not handled here, because the destructor of content puts it back.
    void TearDown() override {
        engine::Backend::SetCurrent(nullptr);
        GameData::IsSound = soundOption;
    }

    // OnInit runs on each call and reads the table from the current content root, so the table
    // must be written first. Calling this again after the root has changed reads the new table.
    SoundSystem& System() {
        SoundSystem& system = SoundSystem::Instance();
        system.OnInit();
        return system;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Frame(kFrame);
        }
    }
    // Dereferences without a check, so it is meant for sounds that Play has returned.
    static engine::AudioSource& SourceOf(const SoundObject& sound) {
        return *sound.gameObject().GetComponent<engine::AudioSource>();
    }

    // Declaration order matters. The option is saved before SetUp changes it, and destruction runs
    // backwards: the runtime and its objects go first, and the content folder is removed last.
    const bool soundOption = GameData::IsSound;
    const test::SoundContent content;
    engine::HeadlessBackend backend;
    engine::Runtime runtime;
};

TEST_F(SoundSystemTest, OneSystemIsMadeKeptAndNotCopied) {
    // The real system has to exist before the second component is added, otherwise that one would
    // become the system, as in the next test.
    SoundSystem& system = SoundSystem::Instance();
    EXPECT_EQ(system.gameObject().name(), "SoundSystem");
    EXPECT_TRUE(system.gameObject().scene()->persistent());

    engine::GameObject& copyObject = runtime.CreateGameObject("SoundSystem");
    copyObject.AddComponent<SoundSystem>();
    // The Ref turns null when its object is destroyed. After the frame below, copyObject is a
    // dangling reference and must not be used.
    const engine::Ref<engine::GameObject> copy(copyObject);
    EXPECT_FALSE(copyObject.activeSelf());
    runtime.Frame(kFrame);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(&SoundSystem::Instance(), &system);
}

TEST_F(SoundSystemTest, ASceneMayHoldTheSystem) {
    // Registration comes first because the prefab names its component by the text "SoundSystem",
    // which is looked up in the registry.
    RegisterCoreComponents(engine::ComponentRegistry::Global());
    const auto json = nlohmann::json::parse(R"({
        "name": "Audio", "components": [ { "type": "SoundSystem" } ] })");
    std::string error;
    const auto prefab = engine::Prefab::FromJson(json, "Audio", &error);
    ASSERT_NE(prefab, nullptr) << error;
    engine::GameObject& placed = engine::Instantiate(*prefab);
    // Instance() has to adopt the component that is already placed and not make a second one. The
    // placed object is also moved to the persistent scene, although it was created from ordinary
    // content.
    EXPECT_EQ(&SoundSystem::Instance(), placed.GetComponent<SoundSystem>());
    EXPECT_TRUE(placed.scene()->persistent());
}

TEST_F(SoundSystemTest, SoundPlaysItsClipUnderTheSystem) {
    SoundSystem& system = System();
    SoundObject* const coin = system.Play(SoundDefine::Coin, 0.5f, false);
    ASSERT_NE(coin, nullptr);
    const engine::AudioSource& source = SourceOf(*coin);
    ASSERT_NE(source.clip, nullptr);
    EXPECT_EQ(coin->gameObject().name(), "Coin");
    EXPECT_NEAR(source.clip->duration(), kCoinSeconds, 1e-9);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(coin->GetVolume(), 0.5f);
    EXPECT_FALSE(source.loop);
    // Being a child of the system ties the sound to the system's object and not to whatever scene
    // is loaded.
    EXPECT_EQ(coin->transform().parent(), &system.transform());
    EXPECT_EQ(system.playing().size(), 1u);
}

TEST_F(SoundSystemTest, SoundFinishesWhenItsClipHasPlayed) {
    struct Case {
        int id;
        int frames;  // the clip's length in frames
    };
    // Each length is tested from both sides: a Click of 3 frames is still active after 2 and back
    // in its pool after the third. An end reported one frame early or late fails one of the two
    // groups of checks.
    const Case kCases[] = {
        {SoundDefine::Click, 3}, {SoundDefine::Coin, 15}, {SoundDefine::Win, 60}};
    SoundSystem& system = System();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.id);
        // Finished sounds are deactivated and kept, so this Ref stays valid after the clip has
        // ended.
        const engine::Ref<SoundObject> sound = system.Play(c.id);
        ASSERT_NE(sound, nullptr);
        Frames(c.frames - 1);
        EXPECT_TRUE(sound->gameObject().activeSelf());
        EXPECT_EQ(system.playing().size(), 1u);
        Frames(1);
        EXPECT_FALSE(sound->gameObject().activeSelf());
        EXPECT_TRUE(system.playing().empty());
        EXPECT_EQ(system.PoolOf(c.id)->disabledCount(), 1u);
    }
}

TEST_F(SoundSystemTest, LoopingMusicKeepsPlaying) {
    SoundSystem& system = System();
    SoundObject* const music = system.Play(SoundDefine::Bgm, 0.8f, true);
    ASSERT_NE(music, nullptr);
    // 600 frames are 10 seconds, five times the length of the 2-second clip.
    Frames(600);
    EXPECT_TRUE(SourceOf(*music).isPlaying());
    EXPECT_EQ(system.playing().size(), 1u);
}

TEST_F(SoundSystemTest, TwoCoinsAreTwoObjectsThenBothWaitInThePool) {
    SoundSystem& system = System();
    // The first coin starts 5 frames before the second. After 10 more frames they have played 15
    // and 10, so just the first is done; 5 frames later the second is done too.
    const engine::Ref<SoundObject> first = system.Play(SoundDefine::Coin);
    Frames(5);
    const engine::Ref<SoundObject> second = system.Play(SoundDefine::Coin);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(system.PoolOf(SoundDefine::Coin)->enabledCount(), 2u);

    Frames(10);  // the first has played its 15 frames
    EXPECT_EQ(system.playing().size(), 1u);
    // The list closes up when a sound leaves, so the remaining coin is now at the front.
    EXPECT_EQ(system.playing().front(), second);
    Frames(5);
    const SoundSystem::Pool& pool = *system.PoolOf(SoundDefine::Coin);
    EXPECT_EQ(pool.enabledCount(), 0u);
    EXPECT_EQ(pool.disabledCount(), 2u);
    EXPECT_TRUE(system.playing().empty());

    // Played again, they come back oldest first and nothing new is made.
    const std::size_t objects = runtime.objectCount();
    EXPECT_EQ(system.Play(SoundDefine::Coin), first.Get());
    EXPECT_EQ(system.Play(SoundDefine::Coin), second.Get());
    EXPECT_TRUE(SourceOf(*first).isPlaying());
    EXPECT_EQ(runtime.objectCount(), objects);
}

TEST_F(SoundSystemTest, PreloadedVoicesPlayTogetherWithoutMakingObjects) {
    SoundSystem& system = System();
    // The count is a target for the pool and not a number to add: the request for 1 below leaves
    // the pool at 2 instead of raising it to 3.
    system.Preload(SoundDefine::Coin, 2);
    const SoundSystem::Pool& pool = *system.PoolOf(SoundDefine::Coin);
    EXPECT_EQ(pool.disabledCount(), 2u);
    EXPECT_TRUE(system.playing().empty());
    system.Preload(SoundDefine::Coin, 1);  // asks for no more than it holds
    EXPECT_EQ(pool.disabledCount(), 2u);

    // Counted after preloading, so an equal count at the end proves that both plays reused waiting
    // objects.
    const std::size_t objects = runtime.objectCount();
    SoundObject* const first = system.Play(SoundDefine::Coin);
    SoundObject* const second = system.Play(SoundDefine::Coin);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(SourceOf(*second).isPlaying());
    // The second voice must carry the clip as well, not just the first one made.
    EXPECT_NEAR(SourceOf(*second).clip->duration(), kCoinSeconds, 1e-9);
    EXPECT_EQ(runtime.objectCount(), objects);
    EXPECT_EQ(pool.enabledCount(), 2u);
}

TEST_F(SoundSystemTest, PreloadOfASoundWithoutAClipMakesNothingAndPlayStillReportsIt) {
    SoundSystem& system = System();
    const std::size_t objects = runtime.objectCount();
    for (const int id : {SoundDefine::Throw, SoundDefine::ShieldRf}) {  // bad path, no path
        SCOPED_TRACE(id);
        // Preloading meets the failure first. The capture opens afterwards, so the message found
        // below has to come from Play, which must not go silent because the failure is already
        // known.
        system.Preload(id, 2);
        EXPECT_EQ(system.PoolOf(id), nullptr);
        const test::LogCapture capture;
        EXPECT_EQ(system.Play(id), nullptr);
        EXPECT_THAT(capture.lines(), Contains(HasSubstr(kLoadFailure)));
    }
    EXPECT_EQ(runtime.objectCount(), objects);
}

TEST_F(SoundSystemTest, ClipsLoadedAheadPlayWithoutReadingTheirFilesAgain) {
    SoundSystem& system = System();
    const std::vector<int> ids{SoundDefine::Coin, SoundDefine::Win, SoundDefine::Throw,
                               SoundDefine::ShieldRf};  // two clips, a bad path, no path
    {
        const test::LogCapture capture;
        // Ids that cannot be loaded do not stop the others in the list; the missing file is logged
        // and both good clips are kept.
        system.LoadClips(ids);
        EXPECT_THAT(capture.lines(), Contains(HasSubstr("NotThere")));
    }
    // Gone from the disk: only what was loaded ahead can play.
    std::filesystem::remove_all(engine::Resources::contentRoot() / "resources" / "Sounds");
    for (const auto& [id, seconds] :
         {std::pair{SoundDefine::Coin, kCoinSeconds}, std::pair{SoundDefine::Win, kWinSeconds}}) {
        SoundObject* const sound = system.Play(id);
        ASSERT_NE(sound, nullptr) << id;
        EXPECT_NEAR(SourceOf(*sound).clip->duration(), seconds, 1e-9) << id;
    }
    // The control case: Click has a row in the table but was not loaded ahead, so with its file
    // gone it cannot play. This shows that the removal above really took effect.
    EXPECT_EQ(system.Play(SoundDefine::Click), nullptr);
    for (const int id : {SoundDefine::Throw, SoundDefine::ShieldRf}) {
        const test::LogCapture capture;
        EXPECT_EQ(system.Play(id), nullptr) << id;
        EXPECT_THAT(capture.lines(), Contains(HasSubstr(kLoadFailure))) << id;
    }
}

TEST_F(SoundSystemTest, SoundsEndingInTheSameFrameAreAllTakenBackThen) {
    SoundSystem& system = System();
    // The starting order is click, click, music, click, so the sounds to remove are neighbours and
    // also lie on both sides of one that stays. Taking entries out while walking the list could
    // skip one of them, and the pool would then hold fewer than 3.
    system.Play(SoundDefine::Click);
    system.Play(SoundDefine::Click);
    system.Play(SoundDefine::Bgm, 1.f, true);
    system.Play(SoundDefine::Click);
    Frames(3);
    ASSERT_EQ(system.playing().size(), 1u);
    EXPECT_EQ(system.playing().front()->soundInfo().id, SoundDefine::Bgm);
    EXPECT_EQ(system.PoolOf(SoundDefine::Click)->disabledCount(), 3u);
}

TEST_F(SoundSystemTest, WithTheSoundOptionOffOnlyTheMusicPlays) {
    // The option is checked before anything is made for an effect, so no pool appears for Coin.
    // The music is exempt and plays as usual.
    GameData::IsSound = false;
    SoundSystem& system = System();
    EXPECT_EQ(system.Play(SoundDefine::Coin), nullptr);
    EXPECT_EQ(system.PoolOf(SoundDefine::Coin), nullptr);
    EXPECT_TRUE(system.playing().empty());

    SoundObject* const music = system.Play(SoundDefine::Bgm, 1.f, true);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(SourceOf(*music).isPlaying());
    EXPECT_EQ(system.playing().size(), 1u);
}

TEST_F(SoundSystemTest, SetSoundVolumeChangesTheFirstSoundOfTheIdOnly) {
    SoundSystem& system = System();
    SoundObject* const coin = system.Play(SoundDefine::Coin);
    system.SetSoundVolume(SoundDefine::Bgm, 0.2f);  // no music: nothing happens
    EXPECT_FLOAT_EQ(coin->GetVolume(), 1.f);

    SoundObject* const music = system.Play(SoundDefine::Bgm, 1.f, true);
    SoundObject* const secondMusic = system.Play(SoundDefine::Bgm, 1.f, true);
    // Two sounds now share the id, and the one started first is changed. The second keeps its
    // volume, as does the coin, which was started earlier but has another id.
    system.SetSoundVolume(SoundDefine::Bgm, 0.2f);
    EXPECT_FLOAT_EQ(music->GetVolume(), 0.2f);
    EXPECT_FLOAT_EQ(secondMusic->GetVolume(), 1.f);
    EXPECT_FLOAT_EQ(coin->GetVolume(), 1.f);
}

TEST_F(SoundSystemTest, SoundWithoutAClipIsNoneAndLogged) {
    SoundSystem& system = System();
    const std::size_t objects = runtime.objectCount();
    for (const int id : {SoundDefine::Throw, SoundDefine::ShieldRf}) {  // bad path, no path
        SCOPED_TRACE(id);
        const test::LogCapture capture;
        // Each failed call must return null without leaving an object or a pool behind. Contains
        // asks for one matching line at least, so the test does not fix whether the second call
        // logs again.
        EXPECT_EQ(system.Play(id), nullptr);
        EXPECT_EQ(system.Play(id), nullptr);  // also the second time, once the failure is known
        EXPECT_THAT(capture.lines(), Contains(HasSubstr(kLoadFailure)));
        EXPECT_EQ(system.PoolOf(id), nullptr);
    }
    EXPECT_TRUE(system.playing().empty());
    EXPECT_EQ(runtime.objectCount(), objects);
}

TEST_F(SoundSystemTest, PlayBeforeTheTableIsReadDoesNotSilenceTheIdForGood) {
    // Instance() is used instead of System() to leave the table unread.
    SoundSystem& system = SoundSystem::Instance();
    {
        const test::LogCapture capture;
        EXPECT_EQ(system.Play(SoundDefine::Coin), nullptr);
        EXPECT_THAT(capture.lines(), Contains(HasSubstr(kLoadFailure)));
    }
    system.OnInit();
    // The first Play found no path. If that result were kept as a lasting failure, the id would
    // stay silent even after OnInit has supplied the path.
    EXPECT_NE(system.Play(SoundDefine::Coin), nullptr);
}

TEST_F(SoundSystemTest, BadOrMissingTableLeavesNoSoundsAndIsLogged) {
    struct Case {
        const char* name;
        const char* table;  // null: no table at all
    };
    const Case kCases[] = {{"missing", nullptr},
                           {"not JSON", "[{\"Id\": 4,"},
                           {"not an array", R"({"Id": 4, "path": "Sounds/Coin"})"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A second content folder takes over as root for one pass, and its destructor returns to
        // the fixture's folder. Its Coin clip is valid, so a null from Play can be blamed on the
        // table alone.
        const test::SoundContent other;
        other.WriteClip("Sounds/Coin", kCoinSeconds);
        if (c.table) {
            other.WriteTable(c.table);
        }
        const test::LogCapture capture;
        // This is the same system in each pass. OnInit runs again and must leave no usable entry
        // for Coin when the table is bad.
        SoundSystem& system = System();
        EXPECT_THAT(capture.lines(), Contains(HasSubstr("SoundPath")));
        EXPECT_EQ(system.Play(SoundDefine::Coin), nullptr);
        EXPECT_THAT(capture.lines(), Contains(HasSubstr(kLoadFailure)));
    }
}

TEST_F(SoundSystemTest, PauseAllHoldsTheMusicAndStopsTheRest) {
    SoundSystem& system = System();
    const engine::Ref<SoundObject> music = system.Play(SoundDefine::Bgm, 1.f, true);
    const engine::Ref<SoundObject> coin = system.Play(SoundDefine::Coin);
    const engine::Ref<SoundObject> win = system.Play(SoundDefine::Win);

    // The two groups are treated differently: music stays in playing() and keeps its place in the
    // clip, while effects are stopped and go back to their pools at once.
    system.PauseAllSound();
    ASSERT_EQ(system.playing().size(), 1u);
    EXPECT_EQ(system.playing().front(), music);
    EXPECT_TRUE(music->isPause());
    EXPECT_TRUE(SourceOf(*music).isPaused());
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_FALSE(win->gameObject().activeSelf());
    EXPECT_EQ(system.PoolOf(SoundDefine::Coin)->disabledCount(), 1u);

    // A paused source makes no progress, so a check that took "not playing" for "finished" could
    // hand the music back to its pool during these 5 seconds.
    Frames(300);  // a paused sound is not finished
    EXPECT_EQ(system.playing().size(), 1u);

    system.UnPauseAllSound();
    EXPECT_FALSE(music->isPause());
    EXPECT_TRUE(SourceOf(*music).isPlaying());
}

TEST_F(SoundSystemTest, ClearStopsEverythingAndDestroysThePooledObjects) {
    SoundSystem& system = System();
    // Three states are covered: looping music, an effect in mid-play and a finished one waiting in
    // its pool. Clear has to reach all of them.
    const engine::Ref<SoundObject> music = system.Play(SoundDefine::Bgm, 1.f, true);
    const engine::Ref<SoundObject> coin = system.Play(SoundDefine::Coin);
    const engine::Ref<SoundObject> waiting = system.Play(SoundDefine::Click);
    Frames(3);  // the click is back in its pool

    system.Clear();
    EXPECT_TRUE(system.playing().empty());
    EXPECT_EQ(system.PoolOf(SoundDefine::Bgm), nullptr);
    EXPECT_EQ(system.PoolOf(SoundDefine::Click), nullptr);
    // The list and the pools are checked straight after Clear, but the objects are checked after a
    // frame, which leaves room for deferred destruction.
    runtime.Frame(kFrame);
    EXPECT_EQ(music, nullptr);
    EXPECT_EQ(coin, nullptr);
    EXPECT_EQ(waiting, nullptr);
    EXPECT_EQ(system.transform().childCount(), 0);

    EXPECT_NE(system.Play(SoundDefine::Coin), nullptr);  // the clip is still known
}

TEST_F(SoundSystemTest, SoundStoppedByItsCallerGoesBackToThePool) {
    SoundSystem& system = System();
    // Looping, so the sound cannot end by itself and the return to the pool must come from Stop.
    SoundObject* const loop = system.Play(SoundDefine::Coin, 1.f, true);
    loop->Stop(false);
    EXPECT_TRUE(system.playing().empty());
    EXPECT_EQ(system.PoolOf(SoundDefine::Coin)->disabledCount(), 1u);
    // Were it taken back twice, the pool would hold the same object two times and could give it to
    // two plays at once.
    loop->Stop(false);  // the listener was dropped: it is not taken back twice
    EXPECT_EQ(system.PoolOf(SoundDefine::Coin)->disabledCount(), 1u);
    EXPECT_EQ(system.Play(SoundDefine::Coin), loop);
}

TEST_F(SoundSystemTest, ReplayStartsTheClipAgain) {
    SoundSystem& system = System();
    SoundObject* const coin = system.Play(SoundDefine::Coin);
    Frames(10);
    // By the end, 10 + 14 frames have run, more than the clip's 15, yet it is still playing
    // because counting restarted here. The 15th frame after Replay ends it.
    coin->Replay();
    Frames(14);
    EXPECT_EQ(system.playing().size(), 1u);
    Frames(1);
    EXPECT_TRUE(system.playing().empty());
}

}  // namespace sound_system_test
}  // namespace game::Framework
