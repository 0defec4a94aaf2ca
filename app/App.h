#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Backend.h"
#include "game/data/Tables.h"

namespace app {

class FrameRenderer;
class RendererStart;
namespace bot {
class Bot;
}

// The program: sets up the runtime, the content and the player's storage, boots the game's
// scenes and runs the frame loop until the frame limit or a quit. A desktop runs it with Run; a
// browser, which owns the loop, calls Boot, then Step once per animation frame, then Finish.
class App {
public:
    // onLobbyShown, when given, runs once, right after the first frame showing the lobby.
    explicit App(Options options, std::function<void()> onLobbyShown = {});
    ~App();

    // Exit status when the final save of progress failed.
    static constexpr int kExitSaveFailed = 3;

    // Boot, the frame loop and Finish; the process exit status: 0, 1 when the game cannot start,
    // kExitSaveFailed.
    int Run();

    // False (logged) when the game cannot start.
    bool Boot();
    // One frame: the bot, events, the game's frame, presenting. False once the loop is over (a
    // quit, the frame limit, or the bot's run has ended); the frame then did not run.
    bool Step();
    // Saves, writes the report file if one was asked for; the exit status.
    int Finish();
    // Whether a copy the final save goes on to after Finish (a browser's copy into IndexedDB)
    // held: one that did not fails the final save, logged and in the report's "saved".
    void ConfirmFinalSave(bool held);

    // What the game keeps on suspend and quit: the clock's timing keys, then every store. True
    // when everything reached storage.
    bool SaveProgress();
    // Where every store tells whether its latest write held.
    engine::SaveHealth& saveHealth() { return runtime_->saveHealth(); }
    // The run so far as a JSON object (the report file's text).
    std::string Report() const;

private:
    // The headless backend with --headless, else the window, whose renderer is then being made
    // (see RendererStart); false when no window can be made.
    bool OpenBackend();
    // The window's renderer, waited for while it is still being made; null, once the frame loop
    // is to end with a failed start (logged), when it cannot be made.
    FrameRenderer* Renderer();
    // The runtime's render step with a window. While the renderer is still being made, a frame
    // that only carries a scene load forward is neither drawn nor presented; the first other
    // frame waits for it.
    void RenderFrame();
    // Hands the advertising options to the ad network's settings.
    void ConfigureAds() const;
    // Hands the store options to the store platform's settings.
    void ConfigureStore() const;
    // The start screen's scene or the plain boot scene, as --start-screen says.
    const char* FirstScene() const;
    // --screenshot: the frame just rendered, as a PNG.
    void TakeScreenshot();
    // F12 while playing: the frame just rendered, as DATA_DIR/screenshots/squadrun-TIME-FRAME.png.
    void SaveKeyScreenshot();
    void WriteReport() const;
    // A bot's run: counts the frames of the boss fight and the real time they take.
    void TimeBossFight();
    // Notes when the first frame showing the lobby was presented; with --until-lobby that frame
    // is the last, and the one --screenshot shows.
    void NoteLobbyShown();

    Options options_;
    std::function<void()> onLobbyShown_;
    std::unique_ptr<engine::Backend> backend_;
    // With a window, until the renderer is taken from it.
    std::unique_ptr<RendererStart> rendererStart_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<FrameRenderer> renderer_;  // with a window only
    std::unique_ptr<bot::Bot> bot_;            // with --bot only
    game::Tables tables_;
    Lifecycle lifecycle_;
    // No limit without --frames or the bot.
    std::optional<int> frameLimit_;
    std::chrono::steady_clock::time_point start_;
    int frames_ = 0;
    // Whether the last frame was drawn, and so is to be presented.
    bool frameDrawn_ = true;
    // The renderer could not be made: the start failed after all.
    bool startFailed_ = false;
    // Whether the final save held (the report's "saved").
    bool saved_ = true;
    int bossFrames_ = 0;
    std::chrono::steady_clock::time_point bossFirst_;
    std::chrono::steady_clock::time_point bossLast_;
    // The first presented frame showing the lobby (counted from 1; 0 before it).
    int lobbyFrame_ = 0;
};

}  // namespace app
