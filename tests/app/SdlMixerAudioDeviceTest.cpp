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

std::unique_ptr<engine::AudioClip> Tone(double seconds, int rate = 44100, int channels = 1) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>((i % 100) * 200);
    }
    return engine::AudioClip::Create("tone", rate, channels, std::move(samples));
}

class SdlMixerAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        device = SdlMixerAudioDevice::Open(&error);
        if (!device) {
            GTEST_SKIP() << "the dummy audio output cannot open: " << error;
        }
    }

    // Advances in real time like the frame loop until the voice ends; false if it has not
    // ended after `limit` seconds.
    bool PlaysOut(Voice voice, double limit) {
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
    device->Advance(0.05);
    EXPECT_NEAR(device->Position(voice), 0.05, 1e-9);

    ASSERT_TRUE(PlaysOut(voice, 3.0));
    EXPECT_EQ(device->Position(voice), 0.0);
    EXPECT_EQ(device->MixerVolume(voice), -1);
    // Calls on the dead id are ignored and do not reach the voice that reuses its channel.
    const Voice next = device->Start(*clip, {.loop = true});
    ASSERT_NE(next, voice);
    device->Stop(voice);
    device->SetPaused(voice, true);
    device->SetParams(voice, {.volume = 0.f});
    EXPECT_TRUE(device->IsActive(next));
    EXPECT_EQ(device->MixerVolume(next), MIX_MAX_VOLUME);
}

TEST_F(SdlMixerAudioDeviceTest, LoopingVoiceLastsUntilStopped) {
    const auto clip = Tone(0.05);
    const Voice voice = device->Start(*clip, {.loop = true});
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
    const auto empty = engine::AudioClip::Create("empty", 44100, 1, {});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(device->Start(*empty, {}), engine::AudioDevice::kNoVoice);
}

TEST_F(SdlMixerAudioDeviceTest, WhileTheOutputIsTakenTheGameGetsASilentDevice) {
    std::string error;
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
