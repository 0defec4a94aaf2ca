#include <chrono>

#include <gtest/gtest.h>

#include "app/web/StorageCopy.h"
#include "engine/io/SaveHealth.h"

namespace app {
namespace web_storage_copy_test {

using std::chrono::milliseconds;

class WebStorageCopyTest : public ::testing::Test {
protected:
    // The page's state as the frame of `at` milliseconds reads it.
    void Frame(int at, int finished, const char* error = "", bool changed = false,
               bool copying = false) {
        copy.Update({finished, copying, error}, changed,
                    StorageCopy::Clock::time_point{} + milliseconds(at));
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

// The final save holds only if the copy made after it does: the copy under way when it is asked
// for may have read the files before the final save wrote them, so only a copy that began later
// counts (the page runs one after the copy under way). A browser that refuses storage fails a
// copy before the next frame.
TEST_F(WebStorageCopyTest, TheFinalCopyDecidesWhetherTheFinalSaveHeld) {
    struct Case {
        const char* what;
        bool copyingWhenAsked;
        bool failsAtOnce;
        const char* earlierError;  // of the copy before the final one
        const char* finalError;
        bool held;
    };
    const Case cases[] = {
        {"idle, holds", false, false, "", "", true},
        {"idle, fails", false, false, "", "QuotaExceededError", false},
        {"idle, fails at once", false, true, "storage is blocked", "storage is blocked", false},
        {"after a failed copy, holds", true, false, "UnknownError", "", true},
        {"after a copy that held, fails", true, false, "", "QuotaExceededError", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SaveHealth health;
        int copiesAsked = 0;
        StorageCopy copy(health, [&copiesAsked] { ++copiesAsked; });
        const auto frame = [&copy](int at, int finished, const char* error, bool copying) {
            copy.Update({finished, copying, error}, false,
                        StorageCopy::Clock::time_point{} + milliseconds(at));
        };
        copy.Update({0, false, ""}, true, {});
        ASSERT_EQ(copiesAsked, 1);
        int finished = 0;
        if (!c.copyingWhenAsked) {
            frame(10, ++finished, c.earlierError, false);
        }
        copy.CopyFinal();
        EXPECT_EQ(copiesAsked, 2) << "the final copy is asked for, changed or not";
        if (!c.failsAtOnce) {
            frame(20, finished, finished ? c.earlierError : "", true);
            EXPECT_FALSE(copy.finalCopyHeld()) << "the final copy is under way";
        }
        if (c.copyingWhenAsked) {
            frame(30, ++finished, c.earlierError, true);
            EXPECT_FALSE(copy.finalCopyHeld()) << "only the copy under way has finished";
        }
        frame(2000, ++finished, c.finalError, false);
        ASSERT_TRUE(copy.finalCopyHeld());
        EXPECT_EQ(*copy.finalCopyHeld(), c.held);
        EXPECT_EQ(health.Failing(), !c.held) << "the save health hears of it too";
        frame(5000, finished, c.finalError, false);
        EXPECT_EQ(copiesAsked, 2) << "no retry after the final copy";
    }
}

}  // namespace web_storage_copy_test
}  // namespace app
