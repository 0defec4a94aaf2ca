/*
 * Checks how tutorial steps are found by id and by kind, how a step's fields are replaced, and how
 * kinds map to names and back. The lookups give a pointer to a step, or nullptr when none fits.
 */
#include <gtest/gtest.h>

#include "game/data/TuturialData.h"

namespace game {
namespace tutorial_data_test {

// Holds two Quest steps, so a search by kind has a choice to make, and no Treasure step, so one
// can miss.
TuturialData Steps() {
    return {{
        {"play", TutorialType::Play, 1},
        {"swipe", TutorialType::ObsHit, 2},
        {"quest", TutorialType::Quest, 3},
        {"quest again", TutorialType::Quest, 4},
        {"done", TutorialType::Completed, 5},
    }};
}

// Ids are clamped at the low end only: 0 and -3 give the first step, but 6 is past the fifth and
// gives nullptr.
TEST(TuturialDataTest, IdsBelowTwoSelectStepOne) {
    const TuturialData data = Steps();
    const TutorialSub* first = data.GetTheTuById(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "play");
    EXPECT_EQ(data.GetTheTuById(0), first);
    EXPECT_EQ(data.GetTheTuById(-3), first);
    EXPECT_EQ(data.GetTheTuById(2)->name, "swipe");
    EXPECT_EQ(data.GetTheTuById(6), nullptr);
}

TEST(TuturialDataTest, ByTypeGivesTheFirstStepOfThatKind) {
    const TuturialData data = Steps();
    EXPECT_EQ(data.GetTheTuByType(TutorialType::Quest)->id, 3);
    EXPECT_EQ(data.GetTheTuByType(TutorialType::Completed)->id, 5);
    EXPECT_EQ(data.GetTheTuByType(TutorialType::Treasure), nullptr);
    // With no steps, even the clamped id has nothing to select.
    EXPECT_EQ(TuturialData{}.GetTheTuById(1), nullptr);
}

TEST(TutorialSubTest, SetOverwritesAllThree) {
    TutorialSub step{"play", TutorialType::Play, 1};
    step.Set("magnet", TutorialType::Magnet, 4);
    EXPECT_EQ(step.name, "magnet");
    EXPECT_EQ(step.tutorialType, TutorialType::Magnet);
    EXPECT_EQ(step.id, 4);
    EXPECT_EQ(step.ToString(), "TutorialSub {name=\"magnet\", tutorialType=Magnet, id=4}");
}

TEST(TutorialTypeTest, NamesRoundTrip) {
    for (int value = 0; value <= 8; ++value) {
        const auto type = static_cast<TutorialType>(value);
        EXPECT_EQ(ParseTutorialType(TutorialTypeName(type)), type) << value;
    }
    // The named kinds are 0 to 8; a value beyond them has an empty name.
    EXPECT_EQ(TutorialTypeName(static_cast<TutorialType>(9)), "");
    EXPECT_EQ(ParseTutorialType("play"), std::nullopt);
}

}  // namespace tutorial_data_test
}  // namespace game
