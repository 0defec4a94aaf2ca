#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
class Transform;
}

namespace platform {

struct AdSettings;

enum class AdFormat : std::uint8_t { RewardedVideo, Interstitial, Banner };

enum class AdEventType : std::uint8_t {
    Loaded,
    LoadFailed,
    Shown,  // an interstitial or banner impression
    ShowFailed,
    VideoStarted,
    VideoEnded,
    Rewarded,
    Clicked,
    Closed,
};

const char* AdFormatName(AdFormat format);
const char* AdEventTypeName(AdEventType type);

struct AdEvent {
    AdFormat format = AdFormat::RewardedVideo;
    AdEventType type = AdEventType::Loaded;
    std::string placement;
    // Failures only.
    std::string errorCode;
    std::string errorMessage;
};

using AdExtras = std::map<std::string, std::string>;
using AdEventHandler = std::function<void(const AdEvent&)>;
// Where full-screen ads and banners are drawn: a UI container covering the screen, on top of the
// game's UI. Asked again for every ad, since the UI may have been rebuilt meanwhile.
using AdHostView = std::function<engine::Transform*()>;

// Keys of the extras maps the network reads.
namespace ad_extras {
inline constexpr const char* kScenario = "Scenario";
inline constexpr const char* kUserId = "UserId";
inline constexpr const char* kUserExtraData = "UserExtraData";
// "WIDTHxHEIGHT" in screen pixels.
inline constexpr const char* kBannerSize = "banner_ad_size";
inline constexpr const char* kInlineAdaptiveWidth = "inline_adaptive_width";
// kOrientationPortrait or kOrientationLandscape.
inline constexpr const char* kInlineAdaptiveOrientation = "inline_adaptive_orientation";
inline constexpr const char* kOrientationPortrait = "portrait";
inline constexpr const char* kOrientationLandscape = "landscape";
}  // namespace ad_extras

enum class BannerPosition : std::uint8_t { Top, Bottom };

// An advertising mediation network: loads ads per placement, shows them, and reports what
// happened as events. Events never arrive inside a call; Poll delivers them on the main thread.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Logging of the network's own steps at debug level.
    virtual void SetLogEnabled(bool enabled) = 0;
    // False (logged) when the network refuses the credentials; every load then fails.
    virtual bool Initialise(const std::string& appId, const std::string& appKey) = 0;
    // One handler per format; a later one replaces it.
    virtual void SetEventHandler(AdFormat format, AdEventHandler handler) = 0;
    virtual void SetHostView(AdHostView hostView) = 0;

    // Starts loading the placement as the given format. A load already under way is not restarted.
    virtual void Load(AdFormat format, const std::string& placement, const AdExtras& extras) = 0;
    // A loaded ad waits to be shown.
    virtual bool IsReady(const std::string& placement) const = 0;
    // Shows the loaded rewarded video or interstitial; without one, a ShowFailed event follows.
    virtual void Show(AdFormat format, const std::string& placement, const AdExtras& extras) = 0;
    // Shows the loaded banner (or, before it has loaded, as soon as it has).
    virtual void ShowBanner(const std::string& placement, BannerPosition position) = 0;
    virtual void HideBanner(const std::string& placement) = 0;

    // Advances the network to the runtime's real time and delivers the events that are due.
    virtual void Poll() = 0;
};

// The network of this build: the simulated one, with the given behaviour settings.
std::unique_ptr<AdNetwork> CreateAdNetwork(const AdSettings& settings);

}  // namespace platform
