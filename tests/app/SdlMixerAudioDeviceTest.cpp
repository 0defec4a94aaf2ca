/*
 * Plays generated clips through the SDL_mixer device on SDL's dummy output, so voices really run
 * and end without sound hardware. The fixture holds one open device per test, and the tests follow
 * voices by their ids through start, pause, loop, stop and close. Two clocks matter: the mixer
 * uses up samples in real time, while a voice's position moves by what Advance is given, so the
 * waiting helpers sleep and advance in equal steps. One test also swaps SDL's memory functions to
 * count allocations, which relies on globals shared with the replacement functions.
 */
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/sdl/SdlMixerAudioDevice.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/SilentAudioDevice.h"

namespace app {
namespace sdl_mixer_audio_device_test {

using Voice = engine::AudioDevice::Voice;

// A sawtooth that climbs from 0 to 19800 in steps of 200 and restarts every 100 samples, well
// inside the 16-bit range. The frame count is truncated: 0.05 s at 22050 Hz is 1102 frames, which
// makes 2204 interleaved samples in stereo.
std::unique_ptr<engine::AudioClip> Tone(double seconds, int rate = 44100, int channels = 1) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>((i % 100) * 200);
    }
    return engine::AudioClip::Create("tone", rate, channels, std::move(samples));
}

// SDL's allocator when a count started, and the allocations made through it since.
struct SdlAllocator {
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
};
// Global because SDL's memory functions take no user pointer, so the replacements have no other
// way to find the originals.
SdlAllocator gSdlAllocator;
// Atomic because SDL's audio thread may allocate while the test thread does.
std::atomic<int> gSdlAllocations{0};

// The memory still comes from the original allocator, so a block made while counting can be freed
// after the count has ended, and the other way round.
void* SDLCALL CountedMalloc(std::size_t size) {
    ++gSdlAllocations;
    return gSdlAllocator.malloc(size);
}
void* SDLCALL CountedCalloc(std::size_t count, std::size_t size) {
    ++gSdlAllocations;
    return gSdlAllocator.calloc(count, size);
}
// Counts even a call that only resizes a block in place.
void* SDLCALL CountedRealloc(void* memory, std::size_t size) {
    ++gSdlAllocations;
    return gSdlAllocator.realloc(memory, size);
}

// Counts the allocations SDL and SDL_mixer make through SDL's allocator while it lives.
class SdlAllocationCount {
public:
    // The originals are saved before the counting functions go in, because those forward through
    // the saved pointers. Only one count may live at a time: a nested one would save the counting
    // functions as the originals, and they would then call themselves without end. Free stays the
    // original, as releases are not counted.
    SdlAllocationCount() {
        SdlAllocator& a = gSdlAllocator;
        SDL_GetMemoryFunctions(&a.malloc, &a.calloc, &a.realloc, &a.free);
        gSdlAllocations = 0;
        SDL_SetMemoryFunctions(&CountedMalloc, &CountedCalloc, &CountedRealloc, a.free);
    }
    ~SdlAllocationCount() {
        const SdlAllocator& a = gSdlAllocator;
        SDL_SetMemoryFunctions(a.malloc, a.calloc, a.realloc, a.free);
    }
    SdlAllocationCount(const SdlAllocationCount&) = delete;
    SdlAllocationCount& operator=(const SdlAllocationCount&) = delete;

    int allocations() const { return gSdlAllocations; }
};

class SdlMixerAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before the device opens, since SDL reads it when it picks a driver; the last
        // argument replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        device = SdlMixerAudioDevice::Open(&error);
        if (!device) {
            // Skipping here also keeps the test body from running with a null device.
            GTEST_SKIP() << "the dummy audio output cannot open: " << error;
        }
    }

    // Advances in real time like the frame loop until the voice ends; false if it has not
    // ended after `limit` seconds.
    bool PlaysOut(Voice voice, double limit) {
        // The limit is wall-clock time, because each sleep may overshoot its 10 ms and counting
        // steps would let the wait run longer than asked.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (device->IsActive(voice)) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            device->Advance(0.01);
        }
        return true;
    }

    // Runs whole 10 ms steps, so 0.2 s is 20 of them; at least that much real time passes for the
    // mixer.
    void Wait(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.01); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            device->Advance(0.01);
        }
    }

    std::unique_ptr<SdlMixerAudioDevice> device;
};

TEST_F(SdlMixerAudioDeviceTest, VoicePlaysToItsEndAndItsIdDies) {
    const auto clip = Tone(0.1);
    const Voice voice = device->Start(*clip, {.volume = 0.5f});
    ASSERT_NE(voice, engine::AudioDevice::kNoVoice);
    EXPECT_TRUE(device->IsActive(voice));
    EXPECT_EQ(device->MixerVolume(voice), MIX_MAX_VOLUME / 2);
    // No sleep here: the position must move by exactly the time given, whatever the mixer has
    // played so far.
    device->Advance(0.05);
    EXPECT_NEAR(device->Position(voice), 0.05, 1e-9);

    ASSERT_TRUE(PlaysOut(voice, 3.0));
    // A dead id reads as position 0 and volume -1, not as the voice's last values.
    EXPECT_EQ(device->Position(voice), 0.0);
    EXPECT_EQ(device->MixerVolume(voice), -1);
    // Calls on the dead id are ignored and do not reach the voice that reuses its channel.
    const Voice next = device->Start(*clip, {.loop = true});
    ASSERT_NE(next, voice);
    device->Stop(voice);
    device->SetPaused(voice, true);
    device->SetParams(voice, {.volume = 0.f});
    EXPECT_TRUE(device->IsActive(next));
    // Full volume shows that the zero volume sent to the dead id went nowhere.
    EXPECT_EQ(device->MixerVolume(next), MIX_MAX_VOLUME);
}

TEST_F(SdlMixerAudioDeviceTest, LoopingVoiceLastsUntilStopped) {
    const auto clip = Tone(0.05);
    const Voice voice = device->Start(*clip, {.loop = true});
    // Four times the clip's length, so a voice that did not loop would have ended, and the
    // position must wrap to stay below 0.05.
    Wait(0.2);
    EXPECT_TRUE(device->IsActive(voice));
    EXPECT_LT(device->Position(voice), 0.05);
    device->Stop(voice);
    EXPECT_FALSE(device->IsActive(voice));
}

TEST_F(SdlMixerAudioDeviceTest, PausedVoiceStaysActiveAndKeepsItsPlace) {
    const auto clip = Tone(0.05);
    const Voice voice = device->Start(*clip, {});
    device->SetPaused(voice, true);
    const double position = device->Position(voice);
    Wait(0.2);
    EXPECT_TRUE(device->IsActive(voice));
    // Exact equality: Advance must add nothing at all to a paused voice. The wait is again four
    // clip lengths, enough for an unpaused one to finish.
    EXPECT_EQ(device->Position(voice), position);
    device->SetPaused(voice, false);
    EXPECT_TRUE(PlaysOut(voice, 3.0));
}

TEST_F(SdlMixerAudioDeviceTest, EndingTheLoopLetsTheVoiceFinishItsPass) {
    const auto clip = Tone(0.05);
    const Voice voice = device->Start(*clip, {.loop = true});
    Wait(0.1);
    device->SetParams(voice, {.loop = false});
    EXPECT_TRUE(PlaysOut(voice, 3.0));
}

TEST_F(SdlMixerAudioDeviceTest, ClipsInOtherFormatsAreConvertedAndPlay) {
    for (const auto& clip : {Tone(0.05, 22050, 2), Tone(0.05, 48000, 1)}) {
        ASSERT_NE(clip, nullptr);
        const Voice voice = device->Start(*clip, {});
        ASSERT_NE(voice, engine::AudioDevice::kNoVoice) << clip->sampleRate();
        EXPECT_TRUE(PlaysOut(voice, 3.0)) << clip->sampleRate();
    }
}

TEST_F(SdlMixerAudioDeviceTest, ChannelsGrowWithVoicesAndAnEmptyClipIsRefused) {
    const auto clip = Tone(0.05);
    // Eight more than the device starts with. The voices loop so that none ends and frees a
    // channel, which forces the growth while the others are playing.
    const int voices = SdlMixerAudioDevice::kInitialChannels + 8;
    std::vector<Voice> started;
    for (int i = 0; i < voices; ++i) {
        started.push_back(device->Start(*clip, {.loop = true}));
        ASSERT_NE(started.back(), engine::AudioDevice::kNoVoice) << i;
    }
    EXPECT_GE(device->channels(), voices);
    for (const Voice voice : started) {
        EXPECT_TRUE(device->IsActive(voice));
    }
    // An empty clip can be created; it is Start that refuses it.
    const auto empty = engine::AudioClip::Create("empty", 44100, 1, {});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(device->Start(*empty, {}), engine::AudioDevice::kNoVoice);
}

TEST_F(SdlMixerAudioDeviceTest, ASoundPlayedBeforePlaysAgainWithoutAnAllocation) {
    const auto clip = Tone(0.05);
    // The first play is left out of the count, as it may prepare the clip. The counted ones
    // alternate between looping and single plays, since both must reuse what is there.
    device->Stop(device->Start(*clip, {}));
    const SdlAllocationCount count;
    for (int play = 0; play < 8; ++play) {
        const Voice voice = device->Start(*clip, {.volume = 0.5f, .loop = play % 2 == 0});
        ASSERT_NE(voice, engine::AudioDevice::kNoVoice) << play;
        device->Advance(0.01);
        device->Stop(voice);
    }
    EXPECT_EQ(count.allocations(), 0);
}

TEST_F(SdlMixerAudioDeviceTest, AClosingOutputSilencesItsVoicesAndRefusesNewOnes) {
    const auto clip = Tone(0.05);
    const Voice looping = device->Start(*clip, {.loop = true});
    ASSERT_NE(looping, engine::AudioDevice::kNoVoice);
    device->BeginClose();
    EXPECT_FALSE(device->IsActive(looping));
    EXPECT_EQ(device->MixerVolume(looping), -1);
    EXPECT_EQ(device->Start(*clip, {}), engine::AudioDevice::kNoVoice);
    device->Advance(0.01);
    // Closing twice, and advancing in between, must do no harm before the device is destroyed.
    device->BeginClose();
    device.reset();
    // The output is free again once the device is gone.
    std::string error;
    device = SdlMixerAudioDevice::Open(&error);
    ASSERT_NE(device, nullptr) << error;
    EXPECT_TRUE(device->IsActive(device->Start(*clip, {.loop = true})));
}

TEST_F(SdlMixerAudioDeviceTest, WhileTheOutputIsTakenTheGameGetsASilentDevice) {
    std::string error;
    // The fixture's own device holds the output, so a second open has to fail and say why.
    EXPECT_EQ(SdlMixerAudioDevice::Open(&error), nullptr);
    EXPECT_FALSE(error.empty());
    const std::unique_ptr<engine::AudioDevice> fallback = OpenAudioDeviceOrSilent();
    EXPECT_NE(dynamic_cast<engine::SilentAudioDevice*>(fallback.get()), nullptr);
    // The mixer is still usable.
    const auto clip = Tone(0.05);
    EXPECT_NE(device->Start(*clip, {}), engine::AudioDevice::kNoVoice);
}

}  // namespace sdl_mixer_audio_device_test
}  // namespace app
