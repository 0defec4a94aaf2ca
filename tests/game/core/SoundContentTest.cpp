/*
 * Plays each id in SoundDefine::All from the committed content through SoundSystem and inspects
 * the AudioClip on the AudioSource of the sound it gets back. One test looks at format, length and
 * quiet edges, a second holds peak and loudness against a band chosen per id, and a third loads
 * the music directly and examines the join between its end and its start. The fixture changes
 * process-wide state (current backend, content root, sound option) and resets it after each test,
 * so the tests do not depend on one another's order.
 */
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
#include "game/combat/BossAi.h"
#include "game/core/ClipLevels.h"
#include "game/core/LogCapture.h"
#include "game/core/SoundDefine.h"
#include "game/core/SoundSystem.h"
#include "game/data/GameData.h"

namespace game::Framework {
namespace sound_content_test {

// The committed table and clips under content/.
class SoundContentTest : public testing::Test {
protected:
    // IsSound is forced on because Play returns null for effects while it is off, and the null
    // checks below would then fail for a reason that has nothing to do with the content.
    void SetUp() override {
        engine::Backend::SetCurrent(&backend);
        engine::RegisterAudioResources();
        engine::Resources::SetContentRoot(engine::SourceTree() / "content");
        GameData::IsSound = true;
    }
    // This runs while the members still exist, so the global backend pointer is cleared before the
    // object it points to is destroyed.
    void TearDown() override {
        engine::Backend::SetCurrent(nullptr);
        engine::Resources::SetContentRoot(previousRoot);
        GameData::IsSound = soundOption;
    }

    // Both values are read while the fixture is being constructed, before SetUp overwrites them.
    // Members are destroyed in reverse order, so the runtime goes before the backend declared
    // above it.
    const std::filesystem::path previousRoot = engine::Resources::contentRoot();
    const bool soundOption = GameData::IsSound;
    engine::HeadlessBackend backend;
    engine::Runtime runtime;
};

TEST_F(SoundContentTest, EverySoundPlaysAFittingClip) {
    // Capturing starts before OnInit, so a complaint about a row of the table fails the final
    // emptiness check just as a failed Play would.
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

// How loud each clip may sound at the volume the game plays it at: effects in one band, the
// effects of a fight (hits, throws) a step below so that they do not drown the rest, and the
// music under all of them.
struct MixLevel {
    int id;
    float volume;
    double quietestDb;
    double loudestDb;
};
// One ceiling for all clips, music included. It is checked apart from the bands because a clip of
// fitting loudness can still have a single high peak.
constexpr double kPeakLimitDb = -1.0;
// The bands carry a dummy id of 0 and a volume of 1, and As replaces both. kEffect ends 1 dB above
// the top of kFrequent, while kFrequent and kMusic share the range from -23 to -22 dB.
constexpr MixLevel kEffect{0, 1.f, -18.0, -14.0};
constexpr MixLevel kFrequent{0, 1.f, -23.0, -19.0};
constexpr MixLevel kMusic{0, 1.f, -26.0, -22.0};

// Takes just the two limits from the band: As(Throw, kFrequent, v) gives {Throw, v, -23, -19}. The
// volume should be the one the game passes to Play, since the clip is measured at that level.
constexpr MixLevel As(int id, MixLevel band, float volume = 1.f) {
    return {id, volume, band.quietestDb, band.loudestDb};
}
constexpr MixLevel kMix[] = {
    As(SoundDefine::Bgm, kMusic),
    As(SoundDefine::Hit, kFrequent),
    As(SoundDefine::GameLevelUp, kEffect),
    As(SoundDefine::Coin, kEffect),
    As(SoundDefine::Win, kEffect),
    As(SoundDefine::Throw, kFrequent, BossAi::kAttackVolume),
    As(SoundDefine::ObsHit, kFrequent),
    As(SoundDefine::PopPanel, kEffect),
    As(SoundDefine::PopSkinPanel, kEffect),
    As(SoundDefine::Click, kFrequent),
    As(SoundDefine::ChangeSkin, kEffect),
    As(SoundDefine::UILevelUp, kEffect),
    As(SoundDefine::ShieldRf, kEffect),
    As(SoundDefine::DashTitan, kEffect),
};

TEST_F(SoundContentTest, EveryClipSitsInTheMixWithoutClipping) {
    SoundSystem& system = SoundSystem::Instance();
    system.OnInit();
    for (const int id : SoundDefine::All) {
        SCOPED_TRACE(id);
        // Searches by the id member. A sound added to SoundDefine::All without a row in kMix stops
        // the test here, before level is dereferenced.
        const auto* const level = std::ranges::find(kMix, id, &MixLevel::id);
        ASSERT_NE(level, std::end(kMix)) << "no mix level for the sound";
        const SoundObject* const sound = system.Play(id);
        ASSERT_NE(sound, nullptr);
        const engine::AudioClip* const clip =
            sound->gameObject().GetComponent<engine::AudioSource>()->clip;
        ASSERT_NE(clip, nullptr);
        EXPECT_LE(test::PeakDb(clip->samples(), level->volume), kPeakLimitDb);
        EXPECT_THAT(test::LoudnessDb(clip->samples(), clip->sampleRate(), level->volume),
                    testing::AllOf(testing::Ge(level->quietestDb), testing::Le(level->loudestDb)));
    }
}

TEST_F(SoundContentTest, MusicLoopsWithoutASeam) {
    const engine::AudioClip* const music = engine::Resources::Load<engine::AudioClip>("Sounds/Bgm");
    ASSERT_NE(music, nullptr);
    const std::vector<std::int16_t>& samples = music->samples();
    // Three samples are the least that give two steps and one bend. With fewer, the list of bends
    // would be empty and there would be no element to compare the seam with.
    ASSERT_GT(samples.size(), 2u);
    std::vector<int> steps;
    steps.reserve(samples.size());
    for (std::size_t i = 1; i < samples.size(); ++i) {
        steps.push_back(std::abs(samples[i] - samples[i - 1]));
    }
    // With 1000 samples there are 999 steps and the index is 989, so at most 9 steps rank above
    // the limit. nth_element puts the right value at that position without sorting the rest.
    const auto percentile = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
    std::nth_element(steps.begin(), percentile, steps.end());
    // Looping jumps from the last sample to the first: no bigger than the tune's own steps.
    EXPECT_LE(std::abs(samples.front() - samples.back()), *percentile);

    // Nor does the slope break there: the seam's change of slope is one of the tune's ordinary
    // ones, not a corner that clicks.
    std::vector<int> bends;
    // A bend is the second difference: 100, 110, 120 gives 120 - 220 + 100 = 0, while 100, 110,
    // 100 gives -20. The first and last samples lack a neighbour inside the clip, so the loop
    // leaves them out.
    bends.reserve(samples.size());
    for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
        bends.push_back(std::abs(samples[i + 1] - 2 * samples[i] + samples[i - 1]));
    }
    // The limit is the 90th percentile here, stricter than the 99th used for the steps.
    const auto ordinary = bends.begin() + static_cast<std::ptrdiff_t>(bends.size() * 9 / 10);
    std::nth_element(bends.begin(), ordinary, bends.end());
    // The same formula centred on the last sample, with the first sample as its successor, which
    // is the order a loop plays them in.
    const int seamBend = samples.front() - 2 * samples.back() + samples[samples.size() - 2];
    EXPECT_LE(std::abs(seamBend), *ordinary);
}

}  // namespace sound_content_test
}  // namespace game::Framework
