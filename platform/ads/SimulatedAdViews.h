#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Ref.h"
#include "platform/ads/AdNetwork.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace platform {

// The objects of a full-screen ad: a cover over the whole host view that takes every touch, a
// title, a countdown and a close button that stays hidden until the ad may be closed.
struct FullScreenAdView {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::GameObject> closeButton;
};

// The name of a full-screen ad view's root object.
inline constexpr std::string_view kFullScreenAdName = "SimulatedAd";

// Builds the view as the last child of host. A tap on the cover runs onClick, a tap on the close
// button onClose.
FullScreenAdView CreateFullScreenAdView(engine::Transform& host, std::string_view title,
                                        std::function<void()> onClick,
                                        std::function<void()> onClose);

// A strip across the screen's full width at its top or bottom edge, heightPixels screen pixels
// tall; a tap runs onClick.
engine::Ref<engine::GameObject> CreateBannerView(engine::Transform& host, float heightPixels,
                                                 std::function<void()> onClick);
// Places the strip at the edge.
void PlaceBannerView(engine::GameObject& banner, BannerPosition position, float heightPixels);

}  // namespace platform
