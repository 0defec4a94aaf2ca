#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include "engine/core/SourceTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioResources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Resources.h"
#include "engine/platform/HeadlessBackend.h"
#include "game/core/LogCapture.h"
#include "game/core/SoundDefine.h"
#include "game/core/SoundSystem.h"
#include "game/data/GameData.h"

namespace game::Framework {
namespace {

// The committed table and clips under content/.
class SoundContentTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Backend::SetCurrent(&backend);
        engine::RegisterAudioResources();
        engine::Resources::SetContentRoot(engine::SourceTree() / "content");
        GameData::IsSound = true;
    }
    void TearDown() override {
        engine::Backend::SetCurrent(nullptr);
        engine::Resources::SetContentRoot(previousRoot);
        GameData::IsSound = soundOption;
    }

    const std::filesystem::path previousRoot = engine::Resources::contentRoot();
    const bool soundOption = GameData::IsSound;
    engine::HeadlessBackend backend;
    engine::Runtime runtime;
};

TEST_F(SoundContentTest, EverySoundPlaysAFittingClip) {
    const test::LogCapture capture;
    SoundSystem& system = SoundSystem::Instance();
    system.OnInit();
    for (const int id : SoundDefine::All) {
        SCOPED_TRACE(id);
        const SoundObject* const sound = system.Play(id);
        ASSERT_NE(sound, nullptr);
        const engine::AudioClip* const clip =
            sound->gameObject().GetComponent<engine::AudioSource>()->clip;
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_THAT(clip->sampleRate(), testing::AnyOf(44100, 22050));
        if (id == SoundDefine::Bgm) {
            EXPECT_THAT(clip->duration(), testing::AllOf(testing::Ge(16.0), testing::Le(32.0)));
        } else {
            EXPECT_THAT(clip->duration(), testing::AllOf(testing::Ge(0.05), testing::Le(2.0)));
            // An effect starts and ends at rest, or it clicks.
            EXPECT_LE(std::abs(clip->samples().front()), 64);
            EXPECT_LE(std::abs(clip->samples().back()), 64);
        }
    }
    EXPECT_THAT(capture.lines(), testing::IsEmpty());
}

TEST_F(SoundContentTest, MusicLoopsWithoutASeam) {
    const engine::AudioClip* const music = engine::Resources::Load<engine::AudioClip>("Sounds/Bgm");
    ASSERT_NE(music, nullptr);
    const std::vector<std::int16_t>& samples = music->samples();
    ASSERT_GT(samples.size(), 2u);
    std::vector<int> steps;
    steps.reserve(samples.size());
    for (std::size_t i = 1; i < samples.size(); ++i) {
        steps.push_back(std::abs(samples[i] - samples[i - 1]));
    }
    const auto percentile = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
    std::nth_element(steps.begin(), percentile, steps.end());
    // Looping jumps from the last sample to the first: no bigger than the tune's own steps.
    EXPECT_LE(std::abs(samples.front() - samples.back()), *percentile);
}

}  // namespace
}  // namespace game::Framework
