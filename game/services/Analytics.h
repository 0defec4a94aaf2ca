#pragma once

namespace game {

// The numeric analytics hook the game reports milestones to (gold spent today, play time).
// No analytics service is connected: the call is logged at debug level and remembered for tests.
class Analytics {
public:
    static void AdjustEvent(int id, int value);
    static int lastEventId() { return lastEventId_; }
    static int eventCount() { return eventCount_; }
    static void ResetForTests() { lastEventId_ = 0, eventCount_ = 0; }

private:
    inline static int lastEventId_ = 0;
    inline static int eventCount_ = 0;
};

}  // namespace game
