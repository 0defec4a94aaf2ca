/*
 * Turns the page's events into queued engine input and keeps the WebGL canvas matched to the
 * page's size. Open gets the context, measures the canvas, then registers static callbacks that
 * find the backend again through their user pointer. Pointer and key events collect in pending_,
 * hiding and showing in pendingApp_, and PollEvents hands both over once a frame, so the engine's
 * input changes only there. Resizing, unlocking the sound and the suspend handler act at once
 * instead. Mouse and touch share one pointer, and owner_ decides whose events get into the queue.
 */
#include "app/web/browser/WebBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include <spdlog/spdlog.h>
#include <glm/common.hpp>

#include "app/web/browser/OpenAlAudioDevice.h"
#include "app/web/browser/WebHaptics.h"

namespace app {

namespace {

constexpr const char* kCanvas = "#canvas";
// The longest frame the clock reports; the runtime clamps further.
constexpr double kMaxFrameMs = 1000.0;

// The page's safe-area insets in CSS pixels, as its style sheet publishes them.
EM_JS(void, ReadSafeInsets, (float* out), {
    const style = getComputedStyle(document.documentElement);
    const names = [ "--safe-top", "--safe-right", "--safe-bottom", "--safe-left" ];
    for (let i = 0; i < 4; ++i) {
        // out is a byte address, and the shift makes it an index into the float heap. "47px"
        // parses to 47; an unset property parses to NaN, which becomes 0. Resize relies on the
        // order top, right, bottom, left.
        HEAPF32[(out >> 2) + i] = parseFloat(style.getPropertyValue(names[i])) || 0;
    }
});

// Compares the character or name the key produces, not its place on the keyboard. When nothing
// matches, key is left alone and OnKey lets the browser have the event.
bool MapKey(const EmscriptenKeyboardEvent& event, engine::Key& key) {
    struct Named {
        const char* name;
        engine::Key key;
    };
    static constexpr Named kKeys[] = {
        {"Escape", engine::Key::kEscape},  {"BrowserBack", engine::Key::kBack},
        {" ", engine::Key::kSpace},        {"Enter", engine::Key::kReturn},
        {"ArrowLeft", engine::Key::kLeft}, {"ArrowRight", engine::Key::kRight},
    };
    for (const Named& named : kKeys) {
        if (std::strcmp(event.key, named.name) == 0) {
            key = named.key;
            return true;
        }
    }
    return false;
}

}  // namespace

// The constructor is private, so make_unique cannot be used here. When Open fails, the destructor
// runs on a backend with no context and no audio, and has to cope with both.
std::unique_ptr<WebBackend> WebBackend::Create(bool fixedStep, std::string* error) {
    std::unique_ptr<WebBackend> backend(new WebBackend());
    if (!backend->Open(fixedStep, error)) {
        return nullptr;
    }
    return backend;
}

WebBackend* WebBackend::Current() {
    // Null when there is no current backend and also when the current one is of another type.
    return dynamic_cast<WebBackend*>(engine::Backend::Current());
}

bool WebBackend::Open(bool fixedStep, std::string* error) {
    fixedStep_ = fixedStep;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context_ <= 0 ||
        emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
        if (error) {
            *error = "the page's canvas has no WebGL 2";
        }
        context_ = 0;
        return false;
    }
    spdlog::info("canvas with a WebGL 2 context{}", fixedStep ? ", frames of a fixed 1/60 s" : "");
    // Sizes are measured before any listener exists, so the first event is already mapped with the
    // real canvas size.
    Resize();

    // Every registration passes this as its user pointer, so the listeners must be gone before the
    // object is.
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
    // Moves and releases are followed on the whole page, so a drag that leaves the canvas ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnResize);

    audio_ = OpenAlAudioDevice::Open();
    haptics_ = std::make_unique<WebHaptics>();
    return true;
}

// The backend first stops being current, then loses its listeners, and only then gives up audio
// and the context, so no callback can reach a half-destroyed object. The removal takes away every
// listener set through Emscripten's HTML5 API, not just those from Open.
WebBackend::~WebBackend() {
    if (Current() == this) {
        SetCurrent(nullptr);
    }
    emscripten_html5_remove_all_event_listeners();
    audio_.reset();
    if (context_ > 0) {
        emscripten_webgl_destroy_context(context_);
    }
}

engine::AudioDevice& WebBackend::audio() {
    return *audio_;
}

// Keeps two sizes: css_ in CSS pixels, for input and insets, and drawable_ in device pixels, for
// rendering. A 390x844 canvas at a ratio of 3 gets a 1170x2532 drawable.
void WebBackend::Resize() {
    double width = 0.0;
    double height = 0.0;
    emscripten_get_element_css_size(kCanvas, &width, &height);
    // At least 1 on each side, so a collapsed canvas never leaves a zero size for the mapping.
    css_ = {static_cast<float>(std::max(width, 1.0)), static_cast<float>(std::max(height, 1.0))};
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, 4.0);
    // Adding 0.5 rounds to the nearest pixel: 411 at a ratio of 2.625 is 1078.875 and becomes
    // 1079.
    drawable_ = {std::max(1, static_cast<int>(width * ratio + 0.5)),
                 std::max(1, static_cast<int>(height * ratio + 0.5))};
    // Sets the resolution of the drawing buffer; the size on the page stays with the style sheet.
    emscripten_set_canvas_element_size(kCanvas, drawable_.x, drawable_.y);
    SafeInsets insets;
    float read[4] = {};
    ReadSafeInsets(read);
    insets = {read[0], read[1], read[2], read[3]};
    // The insets are in CSS pixels, so they go with css_ and not with drawable_.
    safeArea_ = SafeAreaOnScreen(css_, insets, kLogicalSize);
}

PixelRect WebBackend::viewport() const {
    return FitLetterbox(drawable_, kLogicalSize);
}

// Takes CSS pixels, as the events report them, so the device pixel ratio plays no part.
glm::vec2 WebBackend::ToLogical(double cssX, double cssY) const {
    return WindowToLogical({static_cast<float>(cssX), static_cast<float>(cssY)},
                           glm::ivec2(glm::round(css_)), kLogicalSize);
}

// The first press takes the pointer; another finger or the mouse is ignored until Release clears
// owner_.
void WebBackend::Press(Owner owner, glm::vec2 position) {
    if (owner_ != Owner::kNone) {
        return;
    }
    owner_ = owner;
    lastPosition_ = position;
    pending_.push_back({PointerEvent::Kind::kDown, position});
}

// Records the position even while hovering, because Hide releases the pointer at the last one
// known.
void WebBackend::Move(Owner owner, glm::vec2 position) {
    // Without a button held the mouse still moves the pointer (hover), unless a finger owns it.
    if (owner_ != owner && !(owner == Owner::kMouse && owner_ == Owner::kNone)) {
        return;
    }
    lastPosition_ = position;
    pending_.push_back({PointerEvent::Kind::kMove, position});
}

// Drops a lift whose press was ignored or which Hide has already ended, so each queued up has its
// down.
void WebBackend::Release(Owner owner, glm::vec2 position) {
    if (owner_ != owner) {
        return;
    }
    owner_ = Owner::kNone;
    lastPosition_ = position;
    pending_.push_back({PointerEvent::Kind::kUp, position});
}

// The page reports one call, not a press and a lift, so both are queued together and reach the
// input in the same poll.
void WebBackend::QueueBack() {
    pending_.push_back({PointerEvent::Kind::kKeyDown, {}, engine::Key::kBack});
    pending_.push_back({PointerEvent::Kind::kKeyUp, {}, engine::Key::kBack});
}

// Lifts a held pointer first, since the real release may never reach a hidden page. hidden_ then
// makes repeated notices count as one suspend. The flag waits for the next poll, while the handler
// runs here.
void WebBackend::Hide() {
    if (owner_ != Owner::kNone) {
        Release(owner_, lastPosition_);
    }
    if (hidden_) {
        return;
    }
    hidden_ = true;
    pendingApp_.suspend = true;
    if (onSuspend_) {
        onSuspend_();
    }
}

// Does nothing unless Hide came before. If no poll ran in between, suspend and resume are both set
// in the same AppEvents.
void WebBackend::Show() {
    if (!hidden_) {
        return;
    }
    hidden_ = false;
    pendingApp_.resume = true;
    // The time spent away is not a frame.
    lastFrameMs_ = 0.0;
}

void WebBackend::UnlockAudio() {
    if (audio_) {
        audio_->ResumeAfterGesture();
    }
}

EM_BOOL WebBackend::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& backend = *static_cast<WebBackend*>(self);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds fingers that did not change in this event; acting on them would
        // repeat old positions.
        if (!touch.isChanged) {
            continue;
        }
        const glm::vec2 at = backend.ToLogical(touch.targetX, touch.targetY);
        // The identifier keeps a second finger from moving or lifting the pointer the first one
        // holds.
        const bool owns = backend.owner_ == Owner::kFinger && backend.finger_ == touch.identifier;
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                if (backend.owner_ == Owner::kNone) {
                    backend.finger_ = touch.identifier;
                    backend.Press(Owner::kFinger, at);
                }
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                if (owns) {
                    backend.Move(Owner::kFinger, at);
                }
                break;
            // End and cancel both lift the pointer, so an interrupted touch does not leave it
            // held.
            default:
                if (owns) {
                    backend.Release(Owner::kFinger, at);
                }
                break;
        }
    }
    // Browsers count a finished touch as a user gesture, but not a cancelled one.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
        backend.UnlockAudio();
    }
    // Handled: no scrolling or zooming, and no mouse events made up from the touch.
    return EM_TRUE;
}

// Returning true suppresses the browser's default action. Only the press on the canvas does so;
// moves and releases are heard on the whole document and keep theirs.
EM_BOOL WebBackend::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& backend = *static_cast<WebBackend*>(self);
    // The canvas fills the page, so page coordinates are canvas coordinates.
    const glm::vec2 at =
        backend.ToLogical(static_cast<double>(event->clientX), static_cast<double>(event->clientY));
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            backend.UnlockAudio();
            // Button 0 is the primary one. Other buttons unlock the sound but never press.
            if (event->button == 0) {
                backend.Press(Owner::kMouse, at);
            }
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            backend.Move(Owner::kMouse, at);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (event->button == 0) {
                backend.Release(Owner::kMouse, at);
            }
            return EM_FALSE;
        default:
            return EM_FALSE;
    }
}

EM_BOOL WebBackend::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    auto& backend = *static_cast<WebBackend*>(self);
    engine::Key key{};
    if (!MapKey(*event, key)) {
        return EM_FALSE;
    }
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        backend.UnlockAudio();
        // A held key sends keydown again and again; only the first is queued, though the repeats
        // are still kept from the browser.
        if (!event->repeat) {
            backend.pending_.push_back({PointerEvent::Kind::kKeyDown, {}, key});
        }
    } else {
        backend.pending_.push_back({PointerEvent::Kind::kKeyUp, {}, key});
    }
    return EM_TRUE;
}

EM_BOOL WebBackend::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto& backend = *static_cast<WebBackend*>(self);
    event->hidden ? backend.Hide() : backend.Show();
    return EM_FALSE;
}

EM_BOOL WebBackend::OnResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebBackend*>(self)->Resize();
    return EM_FALSE;
}

// Replays the events in the order they arrived, so a press and lift between two frames both get
// through. Both stores are emptied, which delivers each event once.
engine::AppEvents WebBackend::PollEvents(engine::Input& input) {
    for (const PointerEvent& event : pending_) {
        switch (event.kind) {
            case PointerEvent::Kind::kDown:
                input.PointerDown(event.position);
                break;
            case PointerEvent::Kind::kMove:
                input.PointerMove(event.position);
                break;
            case PointerEvent::Kind::kUp:
                input.PointerUp(event.position);
                break;
            case PointerEvent::Kind::kKeyDown:
                input.KeyDown(event.key);
                break;
            case PointerEvent::Kind::kKeyUp:
                input.KeyUp(event.key);
                break;
        }
    }
    pending_.clear();
    const engine::AppEvents events = pendingApp_;
    pendingApp_ = {};
    return events;
}

// A lastFrameMs_ of 0 means there is no earlier frame to measure from, at the start or after Show,
// and a 60th of a second is assumed.
float WebBackend::FrameDelta() {
    const double now = emscripten_get_now();
    const double elapsed = lastFrameMs_ > 0.0 ? now - lastFrameMs_ : 1000.0 / 60.0;
    lastFrameMs_ = now;
    // Comes after the time is stored, so the clock is kept up in either mode.
    if (fixedStep_) {
        return kFixedDelta;
    }
    // Milliseconds become seconds after the clamp: a gap of 2500 ms is reported as 1.0.
    return static_cast<float>(std::clamp(elapsed, 0.0, kMaxFrameMs) / 1000.0);
}

}  // namespace app
