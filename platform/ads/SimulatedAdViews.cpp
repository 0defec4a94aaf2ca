/*
 * Builds and places the interface objects that stand in for ads: a full-screen cover with title,
 * countdown and close button, and a banner strip. It keeps no state; the caller holds the returned
 * references and decides when the countdown changes, the close button appears or a view is
 * destroyed. Taps are passed to the callbacks given at creation. Banner heights arrive in screen
 * pixels and are converted to the host's units whenever a strip is placed.
 */
#include "platform/ads/SimulatedAdViews.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform {

namespace {

using engine::RectTransform;

constexpr engine::Color kCover{0.04f, 0.05f, 0.08f, 0.96f};
constexpr engine::Color kCloseFill{0.9f, 0.9f, 0.92f, 0.9f};
constexpr engine::Color kCloseMark{0.1f, 0.1f, 0.12f, 1.f};
constexpr engine::Color kBannerFill{0.93f, 0.93f, 0.9f, 1.f};
constexpr engine::Color kBannerText{0.2f, 0.2f, 0.25f, 1.f};

// Anchors on opposite corners with no extra size make the rectangle follow its parent at any size.
RectTransform& Stretch(RectTransform& rect) {
    rect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect.SetSizeDelta({0.f, 0.f});
    rect.SetAnchoredPosition({0.f, 0.f});
    return rect;
}

engine::Text& AddLabel(engine::Runtime& runtime, engine::Transform& parent, std::string name,
                       std::string_view text, int size, const engine::Color& color) {
    RectTransform& rect = engine::CreateUiObject(runtime, std::move(name), &parent.transform());
    Stretch(rect);
    engine::Text& label = *rect.gameObject().AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(engine::TextAnchor::kMiddleCenter);
    label.SetColor(color);
    // The label lies over the cover or button that has the click listener, so it must let taps
    // through to it.
    label.SetRaycastTarget(false);
    return label;
}

void AddClick(engine::GameObject& object, std::function<void()> onClick) {
    object.AddComponent<engine::Button>()->onClick.AddListener(std::move(onClick));
}

// Screen pixels to the host's local units (the canvas scale lies between them).
float PixelsToHostUnits(const engine::Transform& host, float pixels) {
    // A host without a rectangle offers no scale, so pixels are taken as its units.
    const RectTransform* rect = host.gameObject().GetComponent<RectTransform>();
    if (!rect) {
        return pixels;
    }
    const auto corners = rect->GetWorldCorners();
    // World corners are treated as screen pixels. If a host 1920 units tall covers 960 pixels, 100
    // pixels become 100 * 1920 / 960 = 200 units. A host of zero height skips the division.
    const float heightPixels = corners[1].y - corners[0].y;
    const float heightUnits = rect->size().y;
    return heightPixels > 0.f ? pixels * heightUnits / heightPixels : pixels;
}

}  // namespace

FullScreenAdView CreateFullScreenAdView(engine::Transform& host, std::string_view title,
                                        std::function<void()> onClick,
                                        std::function<void()> onClose) {
    engine::Runtime& runtime = host.runtime();
    RectTransform& root = engine::CreateUiObject(runtime, std::string(kFullScreenAdName), &host);
    Stretch(root);
    root.transform().SetAsLastSibling();
    engine::GameObject& cover = root.gameObject();
    cover.AddComponent<engine::Image>()->SetColor(kCover);
    AddClick(cover, std::move(onClick));

    engine::Text& heading =
        AddLabel(runtime, root.transform(), "Title", title, 40, engine::Color::White());
    RectTransform& headingRect = *heading.gameObject().GetComponent<RectTransform>();
    // Replaces the stretched layout from AddLabel: the heading hangs from the top edge and covers
    // the band from 180 to 300 units below it.
    headingRect.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    headingRect.SetPivot({0.5f, 1.f});
    headingRect.SetSizeDelta({0.f, 120.f});
    headingRect.SetAnchoredPosition({0.f, -180.f});

    engine::Text& countdown =
        AddLabel(runtime, root.transform(), "Countdown", "", 96, engine::Color::White());

    // Added after the cover's labels, so it is drawn above them. Anchor and pivot share the top
    // right corner, which puts the button 30 to 140 units from both edges.
    RectTransform& close = engine::CreateUiObject(runtime, "Close", &root.transform());
    close.SetAnchors({1.f, 1.f}, {1.f, 1.f});
    close.SetPivot({1.f, 1.f});
    close.SetSizeDelta({110.f, 110.f});
    close.SetAnchoredPosition({-30.f, -30.f});
    close.gameObject().AddComponent<engine::Image>()->SetColor(kCloseFill);
    AddClick(close.gameObject(), std::move(onClose));
    AddLabel(runtime, close.transform(), "Label", "X", 56, kCloseMark);
    // The button is complete but inactive; the network activates it once the ad may be closed.
    close.gameObject().SetActive(false);

    return {&cover, &countdown, &close.gameObject()};
}

engine::Ref<engine::GameObject> CreateBannerView(engine::Transform& host, float heightPixels,
                                                 std::function<void()> onClick) {
    engine::Runtime& runtime = host.runtime();
    RectTransform& strip = engine::CreateUiObject(runtime, "SimulatedBanner", &host);
    engine::GameObject& banner = strip.gameObject();
    banner.AddComponent<engine::Image>()->SetColor(kBannerFill);
    AddClick(banner, std::move(onClick));
    AddLabel(runtime, strip.transform(), "Label", "Banner ad (simulated)", 32, kBannerText);
    // The bottom edge is only a starting place; the network places the strip again before each
    // showing.
    PlaceBannerView(banner, BannerPosition::Bottom, heightPixels);
    return &banner;
}

void PlaceBannerView(engine::GameObject& banner, BannerPosition position, float heightPixels) {
    RectTransform& rect = *banner.GetComponent<RectTransform>();
    // The same value serves as anchor and pivot, so the strip grows into the host from either
    // edge: down from the top with 1, up from the bottom with 0.
    const float edge = position == BannerPosition::Top ? 1.f : 0.f;
    rect.SetAnchors({0.f, edge}, {1.f, edge});
    rect.SetPivot({0.5f, edge});
    const engine::Transform* host = banner.transform().parent();
    // Worked out on each call, because the host's scale may have changed since the strip was
    // built.
    rect.SetSizeDelta({0.f, host ? PixelsToHostUnits(*host, heightPixels) : heightPixels});
    rect.SetAnchoredPosition({0.f, 0.f});
}

}  // namespace platform
