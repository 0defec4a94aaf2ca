/*
 * Drives a headless backend by hand and reads the results back through Screen, Input and the
 * AppEvents returned by PollEvents. Screen follows whichever backend is current, so the fixture
 * installs one before each test and removes it afterwards. Queued input and app events wait for
 * the next PollEvents, which delivers them once. The input test calls EndFrame between polls so
 * that button and key changes last a single frame.
 */
#include <gtest/gtest.h>

#include "engine/platform/Backend.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace headless_backend_test {

class HeadlessBackendTest : public testing::Test {
protected:
    void SetUp() override { Backend::SetCurrent(&backend); }
    void TearDown() override { Backend::SetCurrent(nullptr); }

    HeadlessBackend backend;
    Input input;
};

TEST_F(HeadlessBackendTest, FramesAreASixtiethOfASecond) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(backend.FrameDelta(), 1.f / 60.f);
    }
}

TEST_F(HeadlessBackendTest, ScreenDefaultsToPortrait720By1280WithFullSafeArea) {
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    EXPECT_EQ(Screen::safeArea(), (ScreenRect{0.f, 0.f, 720.f, 1280.f}));
}

TEST_F(HeadlessBackendTest, ScreenFollowsTheCurrentBackend) {
    backend.SetScreenSize({1080, 1920});
    backend.SetSafeArea({0.f, 60.f, 1080.f, 1800.f});
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_FLOAT_EQ(Screen::aspect(), 1080.f / 1920.f);
    EXPECT_EQ(Screen::safeArea(), (ScreenRect{0.f, 60.f, 1080.f, 1800.f}));

    // A local backend that is still current when it goes out of scope; the last test covers that
    // case on its own.
    HeadlessBackend other({400, 300});
    Backend::SetCurrent(&other);
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 300);
}

TEST_F(HeadlessBackendTest, BadScreenSizesAndSafeAreasAreRefused) {
    backend.SetScreenSize({800, 1200});
    backend.SetSafeArea({0.f, 50.f, 800.f, 1100.f});
    const ScreenRect kept = backend.safeArea();
    // One side that is zero or negative is enough to refuse the whole size, even if the other is
    // valid.
    for (const glm::ivec2 size : {glm::ivec2(0, 100), glm::ivec2(100, -1)}) {
        backend.SetScreenSize(size);
        EXPECT_EQ(backend.screenSize(), glm::ivec2(800, 1200));
    }
    // Measured against the 800 by 1200 screen: the first area starts left of it, the second is one
    // unit too wide, the third ends at 1190 + 20 = 1210, and the last has a negative width.
    for (const ScreenRect area :
         {ScreenRect{-1.f, 0.f, 10.f, 10.f}, ScreenRect{0.f, 0.f, 801.f, 10.f},
          ScreenRect{0.f, 1190.f, 10.f, 20.f}, ScreenRect{0.f, 0.f, -5.f, 10.f}}) {
        backend.SetSafeArea(area);
        EXPECT_EQ(backend.safeArea(), kept);
    }
    // A constructor has no earlier size to keep, so a bad one gives the default instead.
    const HeadlessBackend fallback({0, 0});
    EXPECT_EQ(fallback.screenSize(), glm::ivec2(720, 1280));
}

TEST_F(HeadlessBackendTest, QueuedInputArrivesAtTheNextPollInOrder) {
    backend.QueuePointerDown({10.f, 20.f});
    backend.QueuePointerMove({30.f, 40.f});
    backend.QueueKeyDown(Key::kEscape);
    EXPECT_FALSE(input.GetMouseButton());

    backend.PollEvents(input);
    EXPECT_TRUE(input.GetMouseButtonDown());
    // The press at (10, 20) and the move arrive in the same poll, so the position is that of the
    // later event.
    EXPECT_EQ(input.mousePosition(), glm::vec2(30.f, 40.f));
    EXPECT_TRUE(input.GetKeyDown(Key::kEscape));

    input.EndFrame();
    backend.QueuePointerUp({31.f, 41.f});
    backend.QueueKeyUp(Key::kEscape);
    backend.PollEvents(input);
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_TRUE(input.GetKeyUp(Key::kEscape));

    input.EndFrame();
    backend.PollEvents(input);  // nothing replayed
    EXPECT_FALSE(input.GetMouseButtonUp());
    EXPECT_FALSE(input.GetMouseButton());
}

TEST_F(HeadlessBackendTest, AppEventsAreReportedOnce) {
    EXPECT_FALSE(backend.PollEvents(input).quit);
    backend.Suspend();
    backend.Resume();
    backend.RequestQuit();
    const AppEvents events = backend.PollEvents(input);
    EXPECT_TRUE(events.suspend);
    EXPECT_TRUE(events.resume);
    EXPECT_TRUE(events.quit);
    const AppEvents next = backend.PollEvents(input);
    EXPECT_FALSE(next.suspend || next.resume || next.quit);
}

TEST_F(HeadlessBackendTest, PresentCountsFrames) {
    backend.Present();
    backend.Present();
    EXPECT_EQ(backend.presentedFrames(), 2);
}

TEST(BackendCurrentTest, ADestroyedBackendStopsBeingCurrent) {
    {
        HeadlessBackend backend({100, 200});
        EXPECT_EQ(Backend::SetCurrent(&backend), nullptr);
        EXPECT_EQ(Screen::width(), 100);
    }
    EXPECT_EQ(Backend::Current(), nullptr);
    // With no backend current, Screen answers with its own defaults.
    EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
    EXPECT_EQ(Screen::height(), Screen::kDefaultHeight);
}

}  // namespace headless_backend_test
}  // namespace engine
