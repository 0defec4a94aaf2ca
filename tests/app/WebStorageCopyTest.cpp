#include <chrono>

#include <gtest/gtest.h>

#include "app/web/StorageCopy.h"
#include "engine/io/SaveHealth.h"

namespace app {
namespace {

using std::chrono::milliseconds;

class WebStorageCopyTest : public ::testing::Test {
protected:
    // The page's state as the frame of `at` milliseconds reads it.
    void Frame(int at, int finished, const char* error = "", bool changed = false) {
        copy.Update(finished, error, changed, StorageCopy::Clock::time_point{} + milliseconds(at));
    }

    engine::SaveHealth health;
    int copiesAsked = 0;
    StorageCopy copy{health, [this] { ++copiesAsked; }};
};

TEST_F(WebStorageCopyTest, AFailedCopyIsToldAndTriedAgainEverySecondUntilOneHolds) {
    Frame(0, 0);
    EXPECT_EQ(copiesAsked, 0) << "nothing changed";
    Frame(100, 0, "", true);
    EXPECT_EQ(copiesAsked, 1);

    Frame(200, 1, "QuotaExceededError");
    EXPECT_TRUE(health.Failing());
    EXPECT_EQ(health.FirstError(), "QuotaExceededError");
    Frame(1150, 1, "QuotaExceededError");
    EXPECT_EQ(copiesAsked, 1) << "not before a second has passed";
    Frame(1200, 1, "QuotaExceededError");
    EXPECT_EQ(copiesAsked, 2);
    Frame(3000, 1, "QuotaExceededError");
    EXPECT_EQ(copiesAsked, 2) << "one retry at a time, while it runs";

    Frame(3100, 2, "QuotaExceededError");
    Frame(4100, 2, "QuotaExceededError");
    EXPECT_EQ(copiesAsked, 3);
    EXPECT_TRUE(health.Failing());

    Frame(4200, 3);
    EXPECT_FALSE(health.Failing());
    Frame(9000, 3);
    EXPECT_EQ(copiesAsked, 3) << "no retry once a copy held";
}

TEST_F(WebStorageCopyTest, TheLatestOfTheCopiesFinishedSinceTheLastFrameCounts) {
    Frame(0, 0, "", true);
    Frame(10, 3, "UnknownError");
    EXPECT_TRUE(health.Failing());
    Frame(20, 5);
    EXPECT_FALSE(health.Failing());
    // A stored file written meanwhile is copied at once, retry or not.
    Frame(30, 6, "UnknownError");
    Frame(40, 6, "UnknownError", true);
    EXPECT_EQ(copiesAsked, 2);
    Frame(1040, 6, "UnknownError");
    EXPECT_EQ(copiesAsked, 2) << "the copy of the change stands for the retry";
}

}  // namespace
}  // namespace app
