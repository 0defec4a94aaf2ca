#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "app/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Backend.h"
#include "game/data/Tables.h"

namespace app {

class FrameRenderer;
namespace bot {
class Bot;
}

// The program: sets up the runtime, the content and the player's storage, boots the game's
// scenes and runs the frame loop until the frame limit or a quit.
class App {
public:
    explicit App(Options options);
    ~App();

    // The process exit status.
    int Run();

private:
    bool Boot();
    // The headless backend with --headless, else the window; false when no window can be made.
    bool OpenBackend();
    // Hands the advertising options to the ad network's settings.
    void ConfigureAds() const;
    // Hands the store options to the store platform's settings.
    void ConfigureStore() const;
    // The start screen's scene or the plain boot scene, as --start-screen says.
    const char* FirstScene() const;
    void Loop();
    // --screenshot: the frame just rendered, as a PNG.
    void TakeScreenshot();
    // F12 while playing: the frame just rendered, as DATA_DIR/screenshots/squadrun-TIME-FRAME.png.
    void SaveKeyScreenshot();
    // What the game keeps on suspend and quit: the clock's timing keys, then every store.
    void SaveProgress();
    void WriteReport(double wallSeconds) const;

    Options options_;
    std::unique_ptr<engine::Backend> backend_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<FrameRenderer> renderer_;  // with a window only
    std::unique_ptr<bot::Bot> bot_;            // with --bot only
    game::Tables tables_;
    Lifecycle lifecycle_;
    int frames_ = 0;
};

}  // namespace app
