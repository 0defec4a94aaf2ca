/*
 * Owns the SDL window, its OpenGL context and the devices around them, and drives a frame's input,
 * timing and presentation. Create starts SDL video and tries the context kinds in turn; its
 * failures after that point rely on the destructor to undo whatever was already made. In a frame,
 * PollEvents passes SDL's events to the rumble and the mapper, FrameDelta sleeps until the frame
 * is due, and Present swaps the buffers. The context can move between threads through
 * ReleaseContext and TakeContext.
 */
#include "app/sdl/SdlBackend.h"

#include <array>
#include <thread>

#include <spdlog/spdlog.h>

#include "app/sdl/SdlMixerAudioDevice.h"
#include "engine/core/Runtime.h"

namespace app {

namespace {

struct GlAttempt {
    int profile;
    int major;
    int minor;
    const char* name;
};

// In order of preference: the first entry that yields a context is used.
constexpr std::array<GlAttempt, 2> kGlAttempts = {{
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
}};

void Fail(std::string* error, std::string message) {
    if (error) {
        *error = std::move(message);
    }
}

// Must run before the window is created, since SDL picks the window's pixel format from these
// attributes. The reset drops what an earlier attempt set, such as the forward-compatible flag,
// which is asked for with the core profile only.
void SetGlAttributes(const GlAttempt& attempt) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.minor);
    if (attempt.profile == SDL_GL_CONTEXT_PROFILE_CORE) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// The asked size, shrunk to the display's usable area with its shape kept.
glm::ivec2 FitToDisplay(glm::ivec2 wanted) {
    SDL_Rect usable;
    // When the display cannot be measured, the asked size is used as it is.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0 ||
        (wanted.x <= usable.w && wanted.y <= usable.h)) {
        return wanted;
    }
    // For example, 720x1280 on a usable area of 1920x1040 scales by 0.8125 to 585x1040.
    const PixelRect fitted = FitLetterbox({usable.w, usable.h}, wanted);
    return {fitted.width, fitted.height};
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendOptions& options,
                                               std::string* error) {
    if (options.windowSize.x <= 0 || options.windowSize.y <= 0) {
        Fail(error, fmt::format("the window size {}x{} is not positive", options.windowSize.x,
                                options.windowSize.y));
        return nullptr;
    }
    // Deliver the phone's back key as a key instead of letting the system close the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail(error, fmt::format("SDL video: {}", SDL_GetError()));
        return nullptr;
    }
    // Set only once SDL has started, so that the destructor quits the subsystems exactly when this
    // object started them.
    backend->videoStarted_ = true;
    if (!backend->OpenWindow(options, error)) {
        return nullptr;
    }
    return backend;
}

bool SdlBackend::OpenWindow(const SdlBackendOptions& options, std::string* error) {
    const glm::ivec2 size = FitToDisplay(options.windowSize);
    std::string reasons;
    for (const GlAttempt& attempt : kGlAttempts) {
        SetGlAttributes(attempt);
        // Each attempt needs a new window, because the attributes of the last one are already
        // built into the old window.
        window_ = SDL_CreateWindow(
            options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_) {
            context_ = SDL_GL_CreateContext(window_);
        }
        if (context_) {
            gles_ = attempt.profile == SDL_GL_CONTEXT_PROFILE_ES;
            // Missing vertical sync is not a failure: FrameDelta paces the frames by the clock as
            // well.
            if (SDL_GL_SetSwapInterval(1) != 0) {
                spdlog::debug("no vertical sync: {}", SDL_GetError());
            }
            spdlog::info("window {}x{} with an {} context", size.x, size.y, attempt.name);
            return true;
        }
        // SDL's error is read before the window is destroyed, as later SDL calls may replace it.
        const std::string reason = fmt::format("{}: {}", attempt.name, SDL_GetError());
        spdlog::warn("cannot make a window with an {} context ({})", attempt.name, SDL_GetError());
        reasons += reasons.empty() ? reason : "; " + reason;
        if (window_) {
            SDL_DestroyWindow(window_);
            // Cleared so that after the last failed attempt the destructor does not destroy the
            // window a second time.
            window_ = nullptr;
        }
    }
    Fail(error, "cannot create the window: " + reasons);
    return false;
}

// Also runs on a half-made backend, hence the checks. The context goes before its window, and the
// devices and the window go before the SDL subsystems are shut down.
SdlBackend::~SdlBackend() {
    // Another backend may have been made current since; that one is left in place.
    if (Current() == this) {
        SetCurrent(nullptr);
    }
    haptics_.reset();
    // Closing the sound waits for SDL's audio thread to play out its last buffers: that wait
    // runs while the window is taken down.
    if (auto* const mixer = dynamic_cast<SdlMixerAudioDevice*>(audio_.get())) {
        mixer->BeginClose();
    }
    if (context_) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    audio_.reset();
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

engine::AudioDevice& SdlBackend::audio() {
    if (!audio_) {
        audio_ = OpenAudioDeviceOrSilent();
    }
    return *audio_;
}

engine::HapticsDevice& SdlBackend::haptics() {
    return rumble();
}

SdlRumbleHaptics& SdlBackend::rumble() {
    if (!haptics_) {
        haptics_ = std::make_unique<SdlRumbleHaptics>();
    }
    return *haptics_;
}

engine::AppEvents SdlBackend::PollEvents(engine::Input& input) {
    // Controllers start before the first poll, so that none plugged in is missed.
    SdlRumbleHaptics& haptics = rumble();
    SdlEventOutcome outcome;
    SDL_Event event;
    // The count is tested before SDL_PollEvent takes an event off the queue, so at the limit
    // nothing is lost: the remaining events wait for the next poll.
    for (int handled = 0; handled < kMaxEventsPerPoll && SDL_PollEvent(&event) != 0; ++handled) {
        haptics.HandleEvent(event);
        mapper_.Handle(event, windowSize(), kLogicalSize, input, outcome);
    }
    // Switching after the loop means one change per poll at most, and the window is not resized by
    // it while events are still being mapped against its size.
    if (outcome.toggleFullscreen) {
        ToggleFullscreen();
    }
    return outcome.app;
}

// At a rate of 60 the period is about 16.7 ms, so a frame asked for 10 ms after the last one
// began, and on schedule, sleeps about 6.7 ms.
float SdlBackend::FrameDelta() {
    const engine::Runtime* runtime = engine::Runtime::TryCurrent();
    const int rate = runtime ? runtime->time().targetFrameRate : FramePacer::kDefaultRate;
    // Frames that only carry a scene load forward (the start-up's boot and play scenes among
    // them) go on at once: waiting out their turn would only hold back the first real frame.
    const bool loading = runtime && runtime->inSceneLoad();
    const FramePacer::Clock::duration wait =
        loading ? FramePacer::Clock::duration::zero()
                : pacer_.WaitBefore(FramePacer::Clock::now(), rate);
    if (wait > FramePacer::Clock::duration::zero()) {
        std::this_thread::sleep_for(wait);
    }
    // The clock is read again because a sleep can overrun; the returned time then covers the real
    // wait. Loading frames pass through here too, which keeps the pacer's last start up to date.
    return pacer_.Begin(FramePacer::Clock::now(), rate);
}

void SdlBackend::Present() {
    SDL_GL_SwapWindow(window_);
}

engine::ScreenRect SdlBackend::safeArea() const {
    return {0.f, 0.f, static_cast<float>(kLogicalSize.x), static_cast<float>(kLogicalSize.y)};
}

// Counted in pixels, which on a high-DPI display can be more than windowSize() reports; drawing
// uses this size and pointer events the other.
glm::ivec2 SdlBackend::drawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {width, height};
}

PixelRect SdlBackend::viewport() const {
    return FitLetterbox(drawableSize(), kLogicalSize);
}

// A context can be current on one thread at a time, so the thread that holds it must call this
// before another calls TakeContext.
bool SdlBackend::ReleaseContext() {
    if (SDL_GL_MakeCurrent(window_, nullptr) != 0) {
        spdlog::warn("the OpenGL context cannot be given up on this thread: {}", SDL_GetError());
        return false;
    }
    return true;
}

bool SdlBackend::TakeContext() {
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        spdlog::error("the OpenGL context cannot be made current on this thread: {}",
                      SDL_GetError());
        return false;
    }
    return true;
}

// SDL keeps the current context and the last error per thread, and frees them by itself only for
// the threads it made.
void SdlBackend::EndThread() {
    SDL_TLSCleanup();
}

glm::ivec2 SdlBackend::windowSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {width, height};
}

bool SdlBackend::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlBackend::ToggleFullscreen() {
    // The desktop kind of fullscreen covers the screen without changing the display's mode; 0 goes
    // back to a window.
    const Uint32 mode = isFullscreen() ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (SDL_SetWindowFullscreen(window_, mode) != 0) {
        spdlog::error("cannot switch fullscreen {}: {}", mode ? "on" : "off", SDL_GetError());
    }
}

}  // namespace app
