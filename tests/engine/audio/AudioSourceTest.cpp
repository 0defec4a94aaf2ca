/*
 * Plays silent clips of known length on a headless backend and counts frames to check when a
 * source starts, pauses, wraps and ends. Play obtains a voice from the current backend's device,
 * AudioSystem::Tick moves time on and passes changed settings to that voice, and the tests compare
 * the source's own state with the device's voice count and the system's list of tracked sources. A
 * frame is 1/60 s, so the half-second clip lasts exactly 30 frames; most expectations sit one
 * frame either side of that.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessBackend.h"

namespace engine {
namespace audio_source_test {

// A clip of `seconds` at 1 kHz mono.
std::unique_ptr<AudioClip> Clip(const char* name, double seconds) {
    // At 1000 mono samples per second, 0.5 s needs 500 samples; they are zeros, as only the length
    // matters.
    return AudioClip::Create(name, 1000, 1,
                             std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)));
}

class AudioSourceTest : public testing::Test {
protected:
    void SetUp() override { Backend::SetCurrent(&backend); }
    // Members are destroyed in reverse order, so the backend goes before the runtime and its
    // sources. It has to stop being current while it still exists.
    void TearDown() override { Backend::SetCurrent(nullptr); }

    // The component is added before it has a clip, so nothing plays until a test calls Play.
    AudioSource& NewSource(const AudioClip* clip, bool loop = false) {
        auto* source = runtime.CreateGameObject("sound").AddComponent<AudioSource>();
        source->clip = clip;
        source->loop = loop;
        return *source;
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            AudioSystem::Tick(HeadlessBackend::kFrameDelta);
        }
    }

    Runtime runtime;
    HeadlessBackend backend;
    std::unique_ptr<AudioClip> halfSecond = Clip("half", 0.5);
    std::unique_ptr<AudioClip> other = Clip("other", 2.0);
};

enum class Action { kNone, kPlay, kPause, kUnPause, kStop };
struct Step {
    int frames;     // advanced first
    Action action;  // then done
    bool playingAfter;
};
struct PlaybackCase {
    const char* name;
    bool loop;
    std::vector<Step> steps;
};

TEST_F(AudioSourceTest, IsPlayingIsTrueToTheClipLength) {
    // The pause case plays 10 + 19 + 1 frames, and the 100 paused ones do not count. After a stop,
    // UnPause must not revive the sound. Playing again at frame 20 starts a full 30 frames anew.
    const PlaybackCase kCases[] = {
        {"ends when its length has passed",
         false,
         {{29, Action::kNone, true}, {1, Action::kNone, false}}},
        {"looping never ends", true, {{30, Action::kNone, true}, {600, Action::kNone, true}}},
        {"pause holds the position",
         false,
         {{10, Action::kPause, false},
          {100, Action::kNone, false},
          {0, Action::kUnPause, true},
          {19, Action::kNone, true},
          {1, Action::kNone, false}}},
        {"stop ends at once",
         false,
         {{10, Action::kStop, false}, {0, Action::kUnPause, false}, {30, Action::kNone, false}}},
        {"play restarts from the beginning",
         false,
         {{20, Action::kPlay, true}, {29, Action::kNone, true}, {1, Action::kNone, false}}},
        {"stopping a loop", true, {{45, Action::kStop, false}, {1, Action::kNone, false}}},
    };
    for (const PlaybackCase& c : kCases) {
        SCOPED_TRACE(c.name);
        AudioSource& source = NewSource(halfSecond.get(), c.loop);
        source.Play();
        EXPECT_TRUE(source.isPlaying());
        for (const Step& step : c.steps) {
            Frames(step.frames);
            switch (step.action) {
                case Action::kNone:
                    break;
                case Action::kPlay:
                    source.Play();
                    break;
                case Action::kPause:
                    source.Pause();
                    break;
                case Action::kUnPause:
                    source.UnPause();
                    break;
                case Action::kStop:
                    source.Stop();
                    break;
            }
            EXPECT_EQ(source.isPlaying(), step.playingAfter) << "after " << step.frames;
        }
        runtime.DestroyImmediate(&source.gameObject());
    }
    // Sources that ended, were stopped or were destroyed must leave neither a tracked entry nor a
    // voice behind.
    EXPECT_EQ(AudioSystem::trackedSources(), 0);
    EXPECT_EQ(backend.silentAudio().activeVoices(), 0);
}

TEST_F(AudioSourceTest, TimeAdvancesWrapsWhenLoopingAndHoldsWhilePaused) {
    AudioSource& source = NewSource(halfSecond.get(), true);
    source.Play();
    // 36 frames are 0.6 s, which wraps to 0.1 s in the half-second loop.
    Frames(36);
    EXPECT_NEAR(source.time(), 0.1, 1e-4);
    source.Pause();
    EXPECT_TRUE(source.isPaused());
    Frames(20);
    EXPECT_NEAR(source.time(), 0.1, 1e-4);
    source.Stop();
    EXPECT_EQ(source.time(), 0.0);
}

TEST_F(AudioSourceTest, SettingsReachThePlayingVoiceAtTheNextTick) {
    AudioSource& source = NewSource(halfSecond.get());
    source.volume = 0.3f;
    source.Play();
    const SilentAudioDevice& device = backend.silentAudio();
    // Play hands over the settings itself, so the volume is right before the first tick.
    EXPECT_FLOAT_EQ(device.ParamsOf(source.voice())->volume, 0.3f);

    source.volume = 2.f;
    source.pitch = 2.f;
    Frames(1);
    // The device gets the volume limited to 1, although the source's field holds 2.
    EXPECT_FLOAT_EQ(device.ParamsOf(source.voice())->volume, 1.f);
    EXPECT_FLOAT_EQ(device.ParamsOf(source.voice())->pitch, 2.f);
    // Muting sends volume 0 but lets the playback position run on, so the clip still ends on time.
    source.mute = true;
    Frames(1);
    EXPECT_FLOAT_EQ(device.ParamsOf(source.voice())->volume, 0.f);
    // At double speed the half-second clip lasts 15 frames; two have run.
    Frames(12);
    EXPECT_TRUE(source.isPlaying());
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, LoopSwitchedOffMidPlayEndsAtTheClipEnd) {
    AudioSource& source = NewSource(halfSecond.get(), true);
    source.Play();
    // Ten frames into the second pass, so 20 remain once looping is off: 19 still play and the
    // next one ends it. The pass under way is finished, not cut short.
    Frames(40);
    source.loop = false;
    Frames(19);
    EXPECT_TRUE(source.isPlaying());
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakeRestartsOnEnable) {
    AudioSource& source = NewSource(halfSecond.get(), true);
    source.Play();
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(backend.silentAudio().activeVoices(), 0);
    source.Play();  // refused while disabled
    EXPECT_FALSE(source.isPlaying());

    source.gameObject().SetActive(true);  // playOnAwake is on by default
    EXPECT_TRUE(source.isPlaying());
    // Disabling the component alone has to stop the sound just as deactivating the object did.
    // With playOnAwake off, enabling it again stays silent.
    source.SetEnabled(false);
    source.playOnAwake = false;
    source.SetEnabled(true);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothing) {
    AudioSource& source = NewSource(nullptr);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    // A refused Play must not leave the source on the system's list.
    EXPECT_EQ(AudioSystem::trackedSources(), 0);
}

TEST_F(AudioSourceTest, AssigningAnotherClipStopsThePlayingOne) {
    AudioSource& source = NewSource(halfSecond.get(), true);
    source.Play();
    // A plain field assignment; the tick that follows notices the change, stops the old clip and
    // frees its voice. The new clip waits for its own Play.
    source.clip = other.get();
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(backend.silentAudio().activeVoices(), 0);
    source.Play();
    Frames(60);
    EXPECT_TRUE(source.isPlaying());  // the two-second clip
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceFreesItsVoice) {
    AudioSource& source = NewSource(halfSecond.get(), true);
    source.Play();
    runtime.DestroyImmediate(&source);
    EXPECT_EQ(backend.silentAudio().activeVoices(), 0);
    EXPECT_EQ(AudioSystem::trackedSources(), 0);
    // A tick after the removal must not reach for the destroyed source.
    Frames(1);
}

TEST_F(AudioSourceTest, ChangingBackendForgetsVoicesOfTheOldDevice) {
    AudioSource& source = NewSource(halfSecond.get(), true);
    source.Play();
    HeadlessBackend next;
    Backend::SetCurrent(&next);
    // A voice belongs to the device that made it, so switching the backend ends playback at once,
    // without a tick.
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(AudioSystem::trackedSources(), 0);
    source.Play();
    EXPECT_EQ(next.silentAudio().activeVoices(), 1);
    // Switches back before next goes out of scope, and shows that the voice made on it is
    // forgotten in the same way.
    Backend::SetCurrent(&backend);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, WithoutABackendAStandInKeepsTime) {
    // Time is still counted with no backend set, so code that waits for a sound to finish does not
    // hang: the clip ends on frame 30 as usual.
    Backend::SetCurrent(nullptr);
    AudioSource& source = NewSource(halfSecond.get());
    source.Play();
    Frames(29);
    EXPECT_TRUE(source.isPlaying());
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
}

// Each refused call breaks one rule: a rate of 0, nine channels, and three samples that make one
// and a half stereo frames. In the valid clip 8000 samples over two channels are 4000 frames, or
// 0.5 s at 8000 per second.
TEST(AudioClipTest, CreateRefusesBadShapes) {
    std::string error;
    EXPECT_EQ(AudioClip::Create("a", 0, 1, {0}, &error), nullptr);
    EXPECT_NE(error.find("sample rate"), std::string::npos) << error;
    EXPECT_EQ(AudioClip::Create("a", 8000, 9, {0}, &error), nullptr);
    EXPECT_NE(error.find("channels"), std::string::npos) << error;
    EXPECT_EQ(AudioClip::Create("a", 8000, 2, {0, 0, 0}, &error), nullptr);
    EXPECT_NE(error.find("whole frames"), std::string::npos) << error;
    const auto clip = AudioClip::Create("a", 8000, 2, std::vector<std::int16_t>(8000));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), 4000);
    EXPECT_DOUBLE_EQ(clip->duration(), 0.5);
}

}  // namespace audio_source_test
}  // namespace engine
