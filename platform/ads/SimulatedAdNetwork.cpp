/*
 * Runs an ad network inside the game process, driven by calls from the game and by Poll. Load,
 * Show and the view callbacks put events into queue_, and the handlers see them when Poll
 * delivers. slots_ holds the load state of each placement, banners_ what is wanted and drawn for
 * banner placements, and showing_ the single full-screen ad on screen. A usable sequence is
 * Initialise, Load, some polls until the load is done, then Show or ShowBanner. Poll has to keep
 * running, because load delays, the countdown and the close button advance only there.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <charconv>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "platform/host/HostBridge.h"

namespace platform {

namespace {

constexpr float kDefaultBannerHeight = 100.f;

// Error codes of the simulated network.
constexpr const char* kNotInitialised = "1001";
constexpr const char* kWrongFormat = "1002";
// The 1xxx codes refuse a load before its delay starts; the 2xxx codes end one that did run. The
// 3xxx codes belong to Show and the banner calls.
constexpr const char* kForcedLoad = "2001";
constexpr const char* kNoFill = "2002";
constexpr const char* kForcedShow = "3001";
constexpr const char* kAlreadyShowing = "3002";
constexpr const char* kNotReady = "3003";
constexpr const char* kNoView = "3004";

// The result indexes handlers_, which has three entries, so a format with a value of 3 or more
// would need a larger array.
std::size_t Index(AdFormat format) {
    return static_cast<std::size_t>(format);
}

// "WIDTHxHEIGHT" → HEIGHT when both are positive numbers.
std::optional<float> BannerHeight(const std::string& size) {
    const std::size_t x = size.find('x');
    if (x == std::string::npos) {
        return std::nullopt;
    }
    float width = 0.f;
    float height = 0.f;
    // For "320x50" the split is at index 3, giving width 320 and height 50. Both parses must stop
    // exactly at their end, so "320x50px" and "320x 50" are refused, and "320x" fails because
    // nothing is left to parse.
    const char* begin = size.data();
    const char* end = begin + size.size();
    const auto w = std::from_chars(begin, begin + x, width);
    const auto h = std::from_chars(begin + x + 1, end, height);
    // The negated comparisons also catch NaN, which from_chars accepts as text just as it does
    // "inf".
    if (w.ec != std::errc{} || w.ptr != begin + x || h.ec != std::errc{} || h.ptr != end ||
        !(width > 0.f) || !(height > 0.f) || !std::isfinite(height)) {
        return std::nullopt;
    }
    return height;
}

}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::RewardedVideo:
            return "rewarded video";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Banner:
            return "banner";
    }
    return "unknown format";
}

const char* AdEventTypeName(AdEventType type) {
    switch (type) {
        case AdEventType::Loaded:
            return "loaded";
        case AdEventType::LoadFailed:
            return "load failed";
        case AdEventType::Shown:
            return "shown";
        case AdEventType::ShowFailed:
            return "show failed";
        case AdEventType::VideoStarted:
            return "video started";
        case AdEventType::VideoEnded:
            return "video ended";
        case AdEventType::Rewarded:
            return "rewarded";
        case AdEventType::Clicked:
            return "clicked";
        case AdEventType::Closed:
            return "closed";
    }
    return "unknown event";
}

std::unique_ptr<AdNetwork> CreateAdNetwork(const AdSettings& settings) {
    return std::make_unique<SimulatedAdNetwork>(settings);
}

// self_ holds a pointer cell, not the network itself, so sharing it with view callbacks gives them
// no ownership of the network.
SimulatedAdNetwork::SimulatedAdNetwork(const AdSettings& settings)
    : settings_(settings),
      fillDraws_(settings.seed),
      self_(std::make_shared<SimulatedAdNetwork*>(this)) {}

// self_ is declared last and therefore destroyed first, so view callbacks have expired before the
// queue and the maps go away.
SimulatedAdNetwork::~SimulatedAdNetwork() = default;

// The lock proves that the network still exists but does not keep it alive, so the callback has to
// run on the thread that owns the network. The callable is stored in a std::function and must be
// copyable.
template <class F>
std::function<void()> SimulatedAdNetwork::WhileAlive(F member) {
    return [weak = std::weak_ptr<SimulatedAdNetwork*>(self_), member] {
        if (const auto self = weak.lock()) {
            member(**self);
        }
    };
}

bool SimulatedAdNetwork::Initialise(const std::string& appId, const std::string& appKey) {
    // Any key is accepted; it is never written anywhere.
    static_cast<void>(appKey);
    // An empty id also undoes an earlier successful initialisation, so later loads are answered
    // with an error event.
    if (appId.empty()) {
        spdlog::error("ad network: no app id is set; no ad can load");
        initialised_ = false;
        return false;
    }
    initialised_ = true;
    if (verbose_) {
        spdlog::debug("ad network: initialised (simulated)");
    }
    return true;
}

void SimulatedAdNetwork::SetEventHandler(AdFormat format, AdEventHandler handler) {
    handlers_[Index(format)] = std::move(handler);
}

// Appends only; no handler runs from here. That lets view callbacks and handlers call it at any
// point, even while Deliver walks its own batch.
void SimulatedAdNetwork::Queue(AdFormat format, AdEventType type, const std::string& placement,
                               std::string errorCode, std::string errorMessage) {
    queue_.push_back({format, type, placement, std::move(errorCode), std::move(errorMessage)});
}

void SimulatedAdNetwork::Load(AdFormat format, const std::string& placement,
                              const AdExtras& extras) {
    if (!initialised_) {
        Queue(format, AdEventType::LoadFailed, placement, kNotInitialised,
              "the network is not initialised");
        return;
    }
    // The first load of a placement fixes its format, as slots are not removed. A later load with
    // another format is answered with 1002 and leaves the slot as it was.
    const auto [it, added] = slots_.try_emplace(placement, Slot{format});
    Slot& slot = it->second;
    if (slot.format != format) {
        spdlog::error("ad network: placement {} is a {}, not a {}", placement,
                      AdFormatName(slot.format), AdFormatName(format));
        Queue(format, AdEventType::LoadFailed, placement, kWrongFormat,
              "the placement has another format");
        return;
    }
    // The entry is made before the load is done, so ShowBanner can already find it and note its
    // wish. A load without a size keeps the height set earlier.
    if (format == AdFormat::Banner) {
        Banner& banner = banners_[placement];
        const auto size = extras.find(ad_extras::kBannerSize);
        if (size != extras.end()) {
            const std::optional<float> height = BannerHeight(size->second);
            if (!height) {
                spdlog::error("ad network: banner size \"{}\" is not WIDTHxHEIGHT; using {} px",
                              size->second, kDefaultBannerHeight);
            }
            banner.heightPixels = height.value_or(kDefaultBannerHeight);
        }
    }
    // An ad that is still unused is announced again without a new delay or fill draw.
    if (slot.ready) {
        Queue(format, AdEventType::Loaded, placement);
        return;
    }
    // This second request gets no event of its own; the result of the running load answers both.
    if (slot.loading) {
        spdlog::debug("ad network: {} is loading already", placement);
        return;
    }
    slot.loading = true;
    // Unscaled time keeps the delay real when the game is paused or slowed. With the default 2 s,
    // a load asked for at 10.0 is finished by the first Poll at or after 12.0.
    slot.loadDoneAt = engine::Time::unscaledTime() + settings_.loadDelaySeconds;
}

bool SimulatedAdNetwork::IsReady(const std::string& placement) const {
    const auto it = slots_.find(placement);
    return it != slots_.end() && it->second.ready;
}

// Takes one number from the seeded generator per call. The order of the calls therefore decides
// which load gets which draw, and an extra call would shift the later results.
bool SimulatedAdNetwork::DrawFill() {
    // 53 random bits as a fraction in [0, 1): the same on every standard library.
    const double draw = static_cast<double>(fillDraws_() >> 11) * 0x1.0p-53;
    // The draw stays below 1, so a rate of 1 fills every time, and a rate of 0 does not fill even
    // for a draw of 0.
    return draw < settings_.fillRate;
}

engine::Transform* SimulatedAdNetwork::HostView() const {
    return hostView_ ? hostView_() : nullptr;
}

void SimulatedAdNetwork::Show(AdFormat format, const std::string& placement, const AdExtras&) {
    if (format == AdFormat::Banner) {
        spdlog::error("ad network: banners are shown with ShowBanner ({})", placement);
        return;
    }
    const auto slot = slots_.find(placement);
    engine::Transform* const host = HostView();
    // The checks go from general to specific and the first match decides the error. A forced
    // failure is thus reported even when nothing is loaded, and a failed show leaves a ready ad
    // ready.
    if (settings_.forcedFailure == AdForcedFailure::Show) {
        Queue(format, AdEventType::ShowFailed, placement, kForcedShow, "forced show failure");
    } else if (showing_) {
        Queue(format, AdEventType::ShowFailed, placement, kAlreadyShowing,
              "another ad is on screen");
    } else if (slot == slots_.end() || slot->second.format != format || !slot->second.ready) {
        Queue(format, AdEventType::ShowFailed, placement, kNotReady, "no ad is loaded");
    } else if (!host) {
        Queue(format, AdEventType::ShowFailed, placement, kNoView, "there is no view to show in");
    } else {
        // A fill is good for one show; the placement has to be loaded again afterwards.
        slot->second.ready = false;
        const double now = engine::Time::unscaledTime();
        // With the defaults (-1 and 15 s) the ad can be closed at 15 s, when it ends. With 5 it
        // can be closed at 5 s, while the video still runs to 15 s.
        const float closeAfter = settings_.closeAfterSeconds < 0.f ? settings_.videoSeconds
                                                                   : settings_.closeAfterSeconds;
        const bool rewarded = format == AdFormat::RewardedVideo;
        showing_ = Showing{
            format,
            placement,
            now + settings_.videoSeconds,
            now + closeAfter,
            false,
            CreateFullScreenAdView(
                *host, rewarded ? "Rewarded video (simulated)" : "Advertisement (simulated)",
                WhileAlive([format, placement](SimulatedAdNetwork& self) {
                    self.Queue(format, AdEventType::Clicked, placement);
                }),
                WhileAlive([](SimulatedAdNetwork& self) { self.CloseShowing(); }))};
        // A rewarded video reports its start with VideoStarted alone; an interstitial sends Shown
        // first.
        if (!rewarded) {
            Queue(format, AdEventType::Shown, placement);
        }
        Queue(format, AdEventType::VideoStarted, placement);
        // Fills in the countdown now instead of leaving it blank until the next Poll. It has to
        // follow VideoStarted, because a video of zero length queues VideoEnded right here.
        AdvanceShowing(now);
    }
}

// Runs from the close button, which is hidden until closableAt; the time is not checked again
// here. A close before endsAt queues Closed without Rewarded, since only AdvanceShowing grants the
// reward.
void SimulatedAdNetwork::CloseShowing() {
    if (!showing_) {
        return;
    }
    if (engine::GameObject* const view = showing_->view.root.Get()) {
        view->runtime().Destroy(view);
    }
    // The event reads its format and placement from showing_, so the reset comes last.
    Queue(showing_->format, AdEventType::Closed, showing_->placement);
    showing_.reset();
}

void SimulatedAdNetwork::ShowBanner(const std::string& placement, BannerPosition position) {
    const auto it = banners_.find(placement);
    if (it == banners_.end()) {
        spdlog::error("ad network: banner {} was never loaded", placement);
        return;
    }
    Banner& banner = it->second;
    banner.position = position;
    if (settings_.forcedFailure == AdForcedFailure::Show) {
        Queue(AdFormat::Banner, AdEventType::ShowFailed, placement, kForcedShow,
              "forced show failure");
        return;
    }
    // The wish is remembered: if the load is still running, FinishLoads presents the banner once
    // it fills.
    banner.wanted = true;
    if (IsReady(placement)) {
        PresentBanner(placement, banner);
    }
}

void SimulatedAdNetwork::HideBanner(const std::string& placement) {
    const auto it = banners_.find(placement);
    if (it == banners_.end()) {
        return;
    }
    // Without this, a load that finishes later would bring the hidden banner up. The view is only
    // deactivated, so the next ShowBanner can reuse it.
    it->second.wanted = false;
    if (engine::GameObject* const view = it->second.view.Get()) {
        view->SetActive(false);
    }
}

void SimulatedAdNetwork::PresentBanner(const std::string& placement, Banner& banner) {
    // Shown is queued only on the change from hidden to visible, so calling ShowBanner on a
    // visible banner just moves it.
    const bool wasVisible = banner.view && banner.view->activeSelf();
    // The reference is empty before the first show and also after the UI holding the strip was
    // destroyed; in both cases a new strip is built.
    if (!banner.view) {
        engine::Transform* const host = HostView();
        if (!host) {
            Queue(AdFormat::Banner, AdEventType::ShowFailed, placement, kNoView,
                  "there is no view to show in");
            return;
        }
        banner.view = CreateBannerView(
            *host, banner.heightPixels, WhileAlive([placement](SimulatedAdNetwork& self) {
                self.Queue(AdFormat::Banner, AdEventType::Clicked, placement);
            }));
    }
    engine::GameObject& view = *banner.view;
    PlaceBannerView(view, banner.position, banner.heightPixels);
    view.SetActive(true);
    // A full-screen ad stays above the banner.
    if (showing_ && showing_->view.root) {
        showing_->view.root->transform().SetAsLastSibling();
    }
    if (!wasVisible) {
        Queue(AdFormat::Banner, AdEventType::Shown, placement);
    }
}

// Results are queued and not handed to handlers here, so a handler that starts another load cannot
// change slots_ during this loop.
void SimulatedAdNetwork::FinishLoads(double now) {
    for (auto& [placement, slot] : slots_) {
        if (!slot.loading || now < slot.loadDoneAt) {
            continue;
        }
        // Cleared whatever the outcome, so that after a failure the next Load starts a new delay.
        slot.loading = false;
        if (settings_.forcedFailure == AdForcedFailure::Load) {
            Queue(slot.format, AdEventType::LoadFailed, placement, kForcedLoad,
                  "forced load failure");
        } else if (!DrawFill()) {
            Queue(slot.format, AdEventType::LoadFailed, placement, kNoFill, "no fill");
        } else {
            slot.ready = true;
            Queue(slot.format, AdEventType::Loaded, placement);
            if (slot.format == AdFormat::Banner) {
                Banner& banner = banners_[placement];
                if (banner.wanted) {
                    PresentBanner(placement, banner);
                }
            }
        }
    }
}

void SimulatedAdNetwork::AdvanceShowing(double now) {
    if (!showing_) {
        return;
    }
    Showing& ad = *showing_;
    // This check comes before the end check, so an ad whose view vanished earns no reward, even if
    // its time ran out since the last poll.
    if (!ad.view.root) {
        // The view went with the UI it was drawn in: the ad is over.
        spdlog::warn("ad network: the view of {} was destroyed; closing it", ad.placement);
        Queue(ad.format, AdEventType::Closed, ad.placement);
        showing_.reset();
        return;
    }
    // The flag makes the end and the reward happen once, although later polls still find now past
    // endsAt.
    if (!ad.ended && now >= ad.endsAt) {
        ad.ended = true;
        Queue(ad.format, AdEventType::VideoEnded, ad.placement);
        if (ad.format == AdFormat::RewardedVideo) {
            Queue(ad.format, AdEventType::Rewarded, ad.placement);
        }
    }
    if (engine::Text* const countdown = ad.view.countdown.Get()) {
        // Rounds up, so 14.2 s left shows 15 and 0.3 s shows 1.
        const int seconds = static_cast<int>(std::ceil(std::max(0.0, ad.endsAt - now)));
        countdown->SetText(
            ad.ended ? std::string(ad.format == AdFormat::RewardedVideo ? "Reward earned" : "")
                     : std::to_string(seconds));
    }
    if (now >= ad.closableAt) {
        if (engine::GameObject* const close = ad.view.closeButton.Get()) {
            close->SetActive(true);
        }
    }
}

void SimulatedAdNetwork::Deliver() {
    // Events raised by the handlers wait for the next poll.
    std::vector<AdEvent> due;
    due.swap(queue_);
    for (const AdEvent& event : due) {
        if (verbose_) {
            spdlog::debug("ad network: {} {} {}", AdFormatName(event.format), event.placement,
                          AdEventTypeName(event.type));
        }
        // A copy: a handler may replace itself.
        if (const AdEventHandler handler = handlers_[Index(event.format)]) {
            handler(event);
        }
        // The game's host message goes out after the event handler has run, and directly, not
        // through queue_.
        if (event.format == AdFormat::RewardedVideo) {
            if (event.type == AdEventType::Loaded) {
                HostBridge::SendToGame("onAdLoaded");
            } else if (event.type == AdEventType::LoadFailed) {
                HostBridge::SendToGame("onAdLoadFailed");
            }
        }
    }
}

void SimulatedAdNetwork::Poll() {
    // One time value serves both steps. Deliver comes last so that what they queue goes out in
    // this same poll.
    const double now = engine::Time::unscaledTime();
    FinishLoads(now);
    AdvanceShowing(now);
    Deliver();
}

}  // namespace platform
