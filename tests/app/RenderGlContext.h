#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <SDL.h>
#include <epoxy/gl.h>
#include <glm/vec2.hpp>

namespace app::test {

// A hidden window with an OpenGL 3.3 core (or OpenGL ES 3.0) context on SDL's offscreen driver
// (CPU rendering, no display), sized like the portrait screen. ok() is false, with the reason in
// error(), when no context can be made here.
class RenderGlContext {
public:
    static constexpr glm::ivec2 kSize{720, 1280};

    enum class Api { kCore33, kEs30 };

    explicit RenderGlContext(Api api = Api::kCore33) {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = std::string("SDL video does not start: ") + SDL_GetError();
            return;
        }
        videoStarted_ = true;
        const bool es = api == Api::kEs30;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        window_ = SDL_CreateWindow("render test", 0, 0, kSize.x, kSize.y,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) {
            error_ = std::string("no GL window: ") + SDL_GetError();
            return;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) {
            error_ = std::string(es ? "no OpenGL ES 3.0" : "no OpenGL 3.3 core") +
                     " context: " + SDL_GetError();
        }
    }
    ~RenderGlContext() {
        if (context_ != nullptr) {
            SDL_GL_DeleteContext(context_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        if (videoStarted_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    RenderGlContext(const RenderGlContext&) = delete;
    RenderGlContext& operator=(const RenderGlContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Window* window() const { return window_; }
    SDL_GLContext context() const { return context_; }

    // Clears the whole frame to opaque black, the background the tests draw on.
    static void Clear() {
        glViewport(0, 0, kSize.x, kSize.y);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The RGBA bytes of one pixel, origin bottom-left.
    static std::array<std::uint8_t, 4> Pixel(int x, int y) {
        glFinish();
        std::array<std::uint8_t, 4> rgba{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

private:
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
};

}  // namespace app::test
