#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "app/render/RenderSurface.h"
#include "app/sdl/FramePacer.h"
#include "app/sdl/Letterbox.h"
#include "app/sdl/SdlEventMapper.h"
#include "app/sdl/SdlRumbleHaptics.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/Backend.h"

namespace app {

struct SdlBackendOptions {
    std::string title = "Squad Run";
    // The window's starting size; shrunk (keeping its shape) to fit the display.
    glm::ivec2 windowSize{engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight};
};

// The desktop and phone backend: an SDL window with an OpenGL context, the mouse or a finger as
// the pointer, the frame clock at the runtime's target rate, SDL_mixer sound and controller
// rumble. The game always sees a 720x1280 screen; it is letterboxed into the window, and
// viewport() says where, for the renderer. Sound and controllers start on first use (at the
// latest, the first poll), not with the window: the first frame's work on the main thread then
// overlaps the renderer's start on a thread of its own.
class SdlBackend final : public engine::Backend, public RenderSurface {
public:
    static constexpr glm::ivec2 kLogicalSize{engine::Screen::kDefaultWidth,
                                             engine::Screen::kDefaultHeight};
    // Events handled per poll at most, so that a flood cannot hold up a frame for ever.
    static constexpr int kMaxEventsPerPoll = 4096;

    // Null, with the reason in error, when SDL cannot make the window or any OpenGL context.
    static std::unique_ptr<SdlBackend> Create(const SdlBackendOptions& options, std::string* error);
    ~SdlBackend() override;

    engine::AppEvents PollEvents(engine::Input& input) override;
    float FrameDelta() override;
    void Present() override;
    glm::ivec2 screenSize() const override { return kLogicalSize; }
    engine::ScreenRect safeArea() const override;
    engine::AudioDevice& audio() override;
    engine::HapticsDevice& haptics() override;

    glm::ivec2 drawableSize() const override;
    // Where the logical screen is drawn, in the window's drawable pixels (origin bottom-left).
    PixelRect viewport() const override;
    bool ReleaseContext() override;
    bool TakeContext() override;
    void EndThread() override;
    // The window's size in the coordinates pointer events use.
    glm::ivec2 windowSize() const;
    SDL_Window* window() const { return window_; }
    // True when the context is OpenGL ES 3.0 (the core 3.3 context could not be made).
    bool isGles() const { return gles_; }
    bool isFullscreen() const;
    void ToggleFullscreen();

private:
    SdlBackend() = default;
    bool OpenWindow(const SdlBackendOptions& options, std::string* error);
    // The controllers' rumble, started on first use.
    SdlRumbleHaptics& rumble();

    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = false;
    SdlEventMapper mapper_;
    FramePacer pacer_;
    std::unique_ptr<engine::AudioDevice> audio_;
    std::unique_ptr<SdlRumbleHaptics> haptics_;
};

}  // namespace app
