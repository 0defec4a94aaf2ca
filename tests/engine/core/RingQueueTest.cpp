#include "engine/core/RingQueue.h"

#include <deque>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace ring_queue_test {

// Pushes and pops in the given pattern ('+' pushes the next number, '-' pops) on a ring queue
// and on a deque, and compares them after every step: order, size and front.
void ExpectLikeADeque(const std::string& steps) {
    RingQueue<int> ring;
    std::deque<int> reference;
    int next = 0;
    for (const char step : steps) {
        if (step == '+') {
            ring.push_back(next);
            reference.push_back(next);
            ++next;
        } else if (!reference.empty()) {
            ring.pop_front();
            reference.pop_front();
        }
        ASSERT_EQ(ring.size(), reference.size()) << steps;
        ASSERT_EQ(ring.empty(), reference.empty());
        for (std::size_t i = 0; i < reference.size(); ++i) {
            ASSERT_EQ(ring[i], reference[i]) << steps << " at " << i;
        }
        if (!reference.empty()) {
            ASSERT_EQ(ring.front(), reference.front());
        }
    }
}

TEST(RingQueueTest, KeepsFirstInFirstOutThroughWrapsAndGrowth) {
    const std::string cases[] = {
        "+-+-+-",
        std::string(20, '+') + std::string(20, '-'),
        // Fills 8, wraps the head round the buffer, then grows while wrapped.
        std::string(8, '+') + "---" + std::string(10, '+') + std::string(15, '-'),
        // A steady load that rotates through the buffer many times.
        std::string(5, '+') +
            [] {
                std::string rotate;
                for (int i = 0; i < 50; ++i) {
                    rotate += "+-";
                }
                return rotate;
            }(),
    };
    for (const std::string& steps : cases) {
        ExpectLikeADeque(steps);
    }
}

TEST(RingQueueTest, SwapExchangesContentsAndOrder) {
    RingQueue<std::string> a;
    RingQueue<std::string> b;
    for (const char* word : {"x", "y", "z"}) {
        a.push_back(word);
    }
    a.pop_front();
    b.push_back("w");
    a.swap(b);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a.front(), "w");
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0], "y");
    EXPECT_EQ(b[1], "z");
}

}  // namespace ring_queue_test
}  // namespace engine
