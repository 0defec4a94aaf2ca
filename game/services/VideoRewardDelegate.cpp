#include "game/services/VideoRewardDelegate.h"

#include <tuple>

namespace game {

void VideoRewardDelegate::Add(const Handler& handler) {
    std::erase_if(handlers_, [](const Handler& h) { return !h.bound().targetAlive(); });
    handlers_.push_back(handler);
}

void VideoRewardDelegate::Invoke(ERewardType type) const {
    // A handler may add handlers (a reward that opens a screen); they wait for the next reward.
    const std::vector<Handler> handlers = handlers_;
    const std::tuple<ERewardType> arguments{type};
    for (const Handler& handler : handlers) {
        if (handler.bound().targetAlive()) {
            handler.bound().Invoke(&arguments);
        }
    }
}

}  // namespace game
