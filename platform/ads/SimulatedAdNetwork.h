#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/SimulatedAdViews.h"

namespace platform {

// A mediation network that runs inside the game, for machines without the real one. Loads finish
// after the configured real-time delay and fill with the configured rate (seeded draws, so a run
// repeats); a full-screen ad is drawn on the host view with a countdown and plays for the
// configured length in real time, then reports its end (and, for a rewarded video, the reward)
// and shows its close button; closing it reports the close. Banners are strips at a screen edge.
// Failures can be forced for every load or every show. The rewarded video's load results also
// reach the game as the host's "onAdLoaded" / "onAdLoadFailed" messages, as on the phone.
class SimulatedAdNetwork final : public AdNetwork {
public:
    explicit SimulatedAdNetwork(const AdSettings& settings);
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    void SetLogEnabled(bool enabled) override { verbose_ = enabled; }
    bool Initialise(const std::string& appId, const std::string& appKey) override;
    void SetEventHandler(AdFormat format, AdEventHandler handler) override;
    void SetHostView(AdHostView hostView) override { hostView_ = std::move(hostView); }
    void Load(AdFormat format, const std::string& placement, const AdExtras& extras) override;
    bool IsReady(const std::string& placement) const override;
    void Show(AdFormat format, const std::string& placement, const AdExtras& extras) override;
    void ShowBanner(const std::string& placement, BannerPosition position) override;
    void HideBanner(const std::string& placement) override;
    void Poll() override;

private:
    struct Slot {
        AdFormat format = AdFormat::RewardedVideo;
        bool loading = false;
        bool ready = false;
        double loadDoneAt = 0.0;
    };
    struct Showing {
        AdFormat format = AdFormat::RewardedVideo;
        std::string placement;
        double endsAt = 0.0;
        double closableAt = 0.0;
        bool ended = false;
        FullScreenAdView view;
    };
    struct Banner {
        float heightPixels = 100.f;
        BannerPosition position = BannerPosition::Bottom;
        bool wanted = false;
        engine::Ref<engine::GameObject> view;
    };

    void FinishLoads(double now);
    void AdvanceShowing(double now);
    void Deliver();
    void Queue(AdFormat format, AdEventType type, const std::string& placement,
               std::string errorCode = {}, std::string errorMessage = {});
    void CloseShowing();
    void PresentBanner(const std::string& placement, Banner& banner);
    bool DrawFill();
    engine::Transform* HostView() const;
    // A callback for a view: runs the member only while this network is alive.
    template <class F>
    std::function<void()> WhileAlive(F member);

    AdSettings settings_;
    bool initialised_ = false;
    bool verbose_ = false;
    std::array<AdEventHandler, 3> handlers_;
    AdHostView hostView_;
    std::map<std::string, Slot> slots_;
    std::map<std::string, Banner> banners_;
    std::optional<Showing> showing_;
    std::vector<AdEvent> queue_;
    std::mt19937_64 fillDraws_;
    // Views hold a weak copy; it expires with the network.
    std::shared_ptr<SimulatedAdNetwork*> self_;
};

}  // namespace platform
