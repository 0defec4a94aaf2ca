/*
 * Writes small WAV files under a temporary content root and loads them through Resources, checking
 * that a clip is found by its path without extension, is shared between loads, and leaves a reason
 * when its file is bad. The content root is global, so the fixture puts the former one back after
 * each test.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioResources.h"
#include "engine/audio/WavBytes.h"
#include "engine/io/Resources.h"

namespace engine {
namespace audio_resources_test {

using namespace engine::test;

class AudioResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        previousRoot = Resources::contentRoot();
        std::filesystem::create_directories(dir / "resources/Sound");
        Resources::SetContentRoot(dir.path());
        // Runs before each test, so registering has to tolerate being repeated within one process.
        RegisterAudioResources();
    }
    void TearDown() override { Resources::SetContentRoot(previousRoot); }

    TempDir dir;
    std::filesystem::path previousRoot;
};

TEST_F(AudioResourcesTest, ClipsLoadByResourcePathOnce) {
    // 2000 samples at 4000 per second make the 0.5 s expected below.
    WriteFile(
        dir / "resources/Sound/Coin.wav",
        Wav({{"fmt ", FmtBody({.rate = 4000})}, {"data", Pcm16(std::vector<std::int16_t>(2000))}}));
    const AudioClip* clip = Resources::Load<AudioClip>("Sound/Coin");
    ASSERT_NE(clip, nullptr) << Resources::lastError();
    EXPECT_EQ(clip->name(), "Coin");
    EXPECT_DOUBLE_EQ(clip->duration(), 0.5);
    EXPECT_EQ(Resources::Load<AudioClip>("Sound/Coin"), clip);
}

TEST_F(AudioResourcesTest, ABadFileLoadsAsNothingWithItsReason) {
    WriteFile(dir / "resources/Sound/Broken.wav", Bytes{'R', 'I', 'F', 'F'});
    EXPECT_EQ(Resources::Load<AudioClip>("Sound/Broken"), nullptr);
    EXPECT_NE(Resources::lastError().find("not a RIFF/WAVE file"), std::string::npos)
        << Resources::lastError();
    EXPECT_EQ(Resources::Load<AudioClip>("Sound/Missing"), nullptr);
}

}  // namespace audio_resources_test
}  // namespace engine
