/*
 * Declares which engine components content may name and which of their values it may set. The enum
 * tables and the colour codec come first, because a specialization has to be declared before code
 * that would instantiate the general template. The registration helpers then fill the registry
 * passed in, each chain of calls adding to one type's field list in the order the values will be
 * applied. Plain members are written directly, while types that keep their state private go
 * through their setters. The entry point at the end runs all the helpers and also hooks up loading
 * of animator controllers.
 */
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/PrefabFile.h"
#include "engine/io/Resources.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// Each row pairs a spelling with its enumerator, so renaming an enumerator leaves the spelling
// alone, while changing a string changes what content has to say.
template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<std::string_view, ImageType> values[] = {
        {"Simple", ImageType::kSimple},
        {"Sliced", ImageType::kSliced},
        {"Filled", ImageType::kFilled}};
};

template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<std::string_view, FillMethod> values[] = {
        {"Horizontal", FillMethod::kHorizontal},
        {"Vertical", FillMethod::kVertical},
        {"Radial360", FillMethod::kRadial360}};
};

// The spellings put the vertical place first and the horizontal one second, so the top right
// corner is "UpperRight".
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<std::string_view, TextAnchor> values[] = {
        {"UpperLeft", TextAnchor::kUpperLeft},       {"UpperCenter", TextAnchor::kUpperCenter},
        {"UpperRight", TextAnchor::kUpperRight},     {"MiddleLeft", TextAnchor::kMiddleLeft},
        {"MiddleCenter", TextAnchor::kMiddleCenter}, {"MiddleRight", TextAnchor::kMiddleRight},
        {"LowerLeft", TextAnchor::kLowerLeft},       {"LowerCenter", TextAnchor::kLowerCenter},
        {"LowerRight", TextAnchor::kLowerRight}};
};

template <>
struct EnumNames<SliderDirection> {
    static constexpr std::pair<std::string_view, SliderDirection> values[] = {
        {"LeftToRight", SliderDirection::kLeftToRight},
        {"RightToLeft", SliderDirection::kRightToLeft},
        {"BottomToTop", SliderDirection::kBottomToTop},
        {"TopToBottom", SliderDirection::kTopToBottom}};
};

// A button's colours for its states: { "normal": c, "pressed": c, "disabled": c }, each optional.
template <>
struct FieldCodec<ColorBlock> : PlainFieldCodec<ColorBlock> {
    // Writes straight into out, so a state that is not listed keeps the colour out came in with.
    // The registry's field compilers pass a freshly initialized value: given only "pressed", the
    // other two states get ColorBlock's defaults, not the colours the component had. After a
    // failure out may be partly filled; those compilers then discard it.
    static bool Decode(const nlohmann::json& in, ColorBlock& out, FieldDecoder& decoder) {
        if (!in.is_object()) {
            return decoder.Fail("expected an object of \"normal\", \"pressed\" and \"disabled\"");
        }
        for (const auto& [key, value] : in.items()) {
            // Picks the member that the key names; null marks a key that is none of the three
            // states.
            Color* color = key == "normal"     ? &out.normal
                           : key == "pressed"  ? &out.pressed
                           : key == "disabled" ? &out.disabled
                                               : nullptr;
            // An unknown key fails the whole field instead of being skipped, so a misspelt state
            // does not pass unnoticed.
            if (!color) {
                return decoder.Fail("unknown colour state \"" + key + "\"");
            }
            // The key is on the decoder's path only while its colour is decoded. The pop comes
            // before the result is checked, so the path is balanced on failure too.
            decoder.PushPath(key);
            const bool decoded = FieldCodec<Color>::Decode(value, *color, decoder);
            decoder.PopPath();
            if (!decoded) {
                return false;
            }
        }
        return true;
    }
};

namespace {

void RegisterScene(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask);
    registry.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake);
    registry.Register<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("applyRootMotion", &Animator::applyRootMotion);
}

// Adds the fields shared by the widgets built on Selectable. The builder is taken by value, but a
// copy refers to the same registered type, so the fields still land there. They are appended after
// the ones the caller has already declared, and are therefore applied last.
template <class T>
void RegisterSelectable(ComponentTypeBuilder<T> builder) {
    builder.Property("interactable", &Selectable::SetInteractable)
        .Property("colors", &Selectable::SetColors)
        .Property("targetGraphic", &Selectable::SetTargetGraphic);
}

void RegisterUi(ComponentRegistry& registry) {
    // The anchors, pivot and size are set before the position, whatever order the file lists them
    // in.
    registry.Register<RectTransform>("RectTransform")
        .Property("anchorMin", &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::SetAnchoredPosition);
    registry.Register<Canvas>("Canvas")
        .Property("referenceResolution", &Canvas::SetReferenceResolution)
        .Property("matchWidthOrHeight", &Canvas::SetMatchWidthOrHeight)
        .Property("sortingOrder", &Canvas::SetSortingOrder);
    registry.Register<CanvasGroup>("CanvasGroup")
        .Property("alpha", &CanvasGroup::SetAlpha)
        .Property("interactable", &CanvasGroup::SetInteractable)
        .Property("blocksRaycasts", &CanvasGroup::SetBlocksRaycasts)
        .Property("ignoreParentGroups", &CanvasGroup::SetIgnoreParentGroups);
    // It has no serialized fields, but still has to be registered for templates to be able to name
    // it.
    registry.Register<RectMask>("RectMask");
    // The two Graphic setters are accepted because Graphic is a base of Image. They are listed
    // here and again for Text, so neither type depends on Graphic being registered first.
    registry.Register<Image>("Image")
        .Property("color", &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::SetRaycastTarget)
        .Property("sprite", &Image::SetSprite)
        .Property("imageType", &Image::SetType)
        .Property("fillMethod", &Image::SetFillMethod)
        .Property("fillOrigin", &Image::SetFillOrigin)
        .Property("fillClockwise", &Image::SetFillClockwise)
        .Property("fillAmount", &Image::SetFillAmount)
        .Property("preserveAspect", &Image::SetPreserveAspect);
    registry.Register<Text>("Text")
        .Property("color", &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::SetRaycastTarget)
        .Property("text", &Text::SetText)
        .Property("fontSize", &Text::SetFontSize)
        .Property("alignment", &Text::SetAlignment)
        .Property("bestFit", &Text::SetBestFit);
    registry.Register<ModelView>("ModelView")
        .Field("figure", &ModelView::figure)
        .Field("distance", &ModelView::distance)
        .Field("lookHeight", &ModelView::lookHeight)
        .Field("fieldOfView", &ModelView::fieldOfView);
    RegisterSelectable(registry.Register<Button>("Button"));
    // The range, whole-number and direction settings stand before the value, so its setter runs on
    // a slider that is already configured. For { "value": 5, "maxValue": 10 } the maximum of 10 is
    // set first and the 5 after it.
    RegisterSelectable(registry.Register<Slider>("Slider")
                           .Property("minValue", &Slider::SetMinValue)
                           .Property("maxValue", &Slider::SetMaxValue)
                           .Property("wholeNumbers", &Slider::SetWholeNumbers)
                           .Property("direction", &Slider::SetDirection)
                           .Property("value", &Slider::SetValueWithoutNotify)
                           .Property("fillRect", &Slider::SetFillRect)
                           .Property("handleRect", &Slider::SetHandleRect));
    RegisterSelectable(registry.Register<Toggle>("Toggle")
                           .Property("isOn", &Toggle::SetIsOnWithoutNotify)
                           .Property("graphic", &Toggle::SetGraphic));
}

// Gives null when the JSON cannot be read; otherwise the result is whatever the controller's own
// parser returns. Both steps get the same error string to report into.
std::unique_ptr<AnimatorController> LoadController(const Resources::LoadRequest& request,
                                                   std::string& error) {
    nlohmann::json json;
    if (!ReadContentJson(request.file, json, error)) {
        return nullptr;
    }
    return AnimatorController::FromJson(json, &error);
}

}  // namespace

// Calling this again with the same registry finds the existing entries for the scene and UI types
// and replaces their fields in place. The loader is registered with Resources itself, not with the
// registry passed in.
void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
    RegisterScene(registry);
    RegisterUi(registry);
    // The animator's controller field names its controller by resource path.
    Resources::RegisterLoader<AnimatorController>(".json", LoadController);
}

}  // namespace engine
