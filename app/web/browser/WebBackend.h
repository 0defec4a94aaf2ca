#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <emscripten/html5.h>

#include "app/render/RenderSurface.h"
#include "app/web/SafeArea.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"

namespace app {

class OpenAlAudioDevice;

// The browser backend over Emscripten's HTML5 API: a WebGL 2 context on the page's canvas, which
// fills the page; the game's 720x1280 portrait screen is letterboxed into it and the safe area is
// what the page's safe-area insets leave clear. Touch and the mouse are one finger (whichever
// presses first owns it until it lifts). The page being hidden is a suspend, shown again a
// resume; the suspend handler runs at once, because a hidden page gets no more frames. Escape
// and the browser's back button are the back key. The clock is the animation frame's, or a fixed
// 1/60 s a frame when asked (a bot's run then plays as it does headless).
class WebBackend final : public engine::Backend, public RenderSurface {
public:
    static constexpr glm::ivec2 kLogicalSize{engine::Screen::kDefaultWidth,
                                             engine::Screen::kDefaultHeight};
    static constexpr float kFixedDelta = 1.f / 60.f;

    // Null, with the reason in error, when the canvas has no WebGL 2.
    static std::unique_ptr<WebBackend> Create(bool fixedStep, std::string* error);
    ~WebBackend() override;

    // Found through the current backend, for the page's own callbacks.
    static WebBackend* Current();

    engine::AppEvents PollEvents(engine::Input& input) override;
    float FrameDelta() override;
    void Present() override {}
    glm::ivec2 screenSize() const override { return kLogicalSize; }
    engine::ScreenRect safeArea() const override { return safeArea_; }
    engine::AudioDevice& audio() override;
    engine::HapticsDevice& haptics() override { return *haptics_; }

    glm::ivec2 drawableSize() const override { return drawable_; }
    PixelRect viewport() const override;

    // Runs when the page is hidden, before it stops getting frames: save what must survive.
    void SetSuspendHandler(std::function<void()> handler) { onSuspend_ = std::move(handler); }
    // The browser's back button (the page turns it into a call here).
    void QueueBack();

private:
    struct PointerEvent {
        enum class Kind { kDown, kMove, kUp, kKeyDown, kKeyUp };
        Kind kind;
        glm::vec2 position{0.f};
        engine::Key key = engine::Key::kEscape;
    };
    enum class Owner { kNone, kMouse, kFinger };

    WebBackend() = default;
    bool Open(bool fixedStep, std::string* error);
    void Resize();
    glm::vec2 ToLogical(double cssX, double cssY) const;
    void Press(Owner owner, glm::vec2 position);
    void Move(Owner owner, glm::vec2 position);
    void Release(Owner owner, glm::vec2 position);
    void Hide();
    void Show();
    // Sound may start only from a gesture; every gesture asks until it has.
    void UnlockAudio();

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* event, void* self);

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    glm::ivec2 drawable_{1, 1};
    glm::vec2 css_{1.f, 1.f};
    engine::ScreenRect safeArea_{0.f, 0.f, static_cast<float>(kLogicalSize.x),
                                 static_cast<float>(kLogicalSize.y)};
    bool fixedStep_ = false;
    double lastFrameMs_ = 0.0;
    Owner owner_ = Owner::kNone;
    long finger_ = 0;
    glm::vec2 lastPosition_{0.f};
    bool hidden_ = false;
    engine::AppEvents pendingApp_;
    std::vector<PointerEvent> pending_;
    std::function<void()> onSuspend_;
    std::unique_ptr<OpenAlAudioDevice> audio_;
    std::unique_ptr<engine::HapticsDevice> haptics_;
};

}  // namespace app
