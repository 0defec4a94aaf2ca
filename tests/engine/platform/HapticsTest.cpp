/*
 * Checks that pulses sent through the static Haptics calls land in the recorder of a headless
 * backend, and that they go nowhere while haptics are off or no backend is current. The fixture
 * installs its own backend before each test, and most checks read the pulses back through
 * played(). The on/off switch and the current backend are global state, so teardown puts both
 * back.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Haptics.h"
#include "engine/platform/HeadlessBackend.h"

namespace engine {
namespace haptics_test {

class HapticsTest : public testing::Test {
protected:
    void SetUp() override { Backend::SetCurrent(&backend); }
    void TearDown() override {
        Backend::SetCurrent(nullptr);
        Haptics::SetEnabled(true);
    }

    const std::vector<HapticType>& played() { return backend.recordedHaptics().played(); }

    HeadlessBackend backend;
};

TEST_F(HapticsTest, PulsesReachTheBackendInOrder) {
    Haptics::Play(HapticType::kSuccess);
    Haptics::Play(HapticType::kHeavyImpact);
    Haptics::Play(HapticType::kSuccess);
    EXPECT_EQ(played(), (std::vector<HapticType>{HapticType::kSuccess, HapticType::kHeavyImpact,
                                                 HapticType::kSuccess}));
}

TEST_F(HapticsTest, SwitchedOffPlaysNothingUntilSwitchedBackOn) {
    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::enabled());
    Haptics::Play(HapticType::kSuccess);
    EXPECT_TRUE(played().empty());
    Haptics::SetEnabled(true);
    Haptics::Play(HapticType::kWarning);
    EXPECT_EQ(played(), (std::vector<HapticType>{HapticType::kWarning}));
}

TEST_F(HapticsTest, WithoutABackendPulsesAreDropped) {
    Backend::SetCurrent(nullptr);
    Haptics::Play(HapticType::kFailure);
    // Reads the fixture's own backend, which still exists although it is no longer current.
    EXPECT_TRUE(played().empty());
}

TEST_F(HapticsTest, RecordingKeepsTheLatestPulsesAndCountsAll) {
    RecordingHaptics& record = backend.recordedHaptics();
    // More than twice the cap, so old pulses must be dropped. Only the last one differs in type,
    // which lets back() prove that the newest is kept.
    const std::size_t total = RecordingHaptics::kMaxKept * 2 + 3;
    for (std::size_t i = 0; i < total; ++i) {
        record.Play(i + 1 == total ? HapticType::kRigidImpact : HapticType::kSelection);
    }
    EXPECT_EQ(record.total(), total);
    EXPECT_LE(record.played().size(), RecordingHaptics::kMaxKept);
    EXPECT_EQ(record.played().back(), HapticType::kRigidImpact);
    record.Clear();
    EXPECT_EQ(record.total(), 0u);
    EXPECT_TRUE(record.played().empty());
}

}  // namespace haptics_test
}  // namespace engine
