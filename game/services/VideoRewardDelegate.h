#pragma once

#include <vector>

#include "game/core/CallBackDelegate.h"
#include "game/services/RewardTypes.h"

namespace game {

// The reward broadcast of the advertising facade: every handler receives every reward kind and
// acts only on its own. Handlers are (object, method) pairs; one whose object has been destroyed
// is skipped and forgotten.
class VideoRewardDelegate {
public:
    using Handler = CallBackDelegate::Delegate<ERewardType>;

    template <class C>
    void Add(std::type_identity_t<C>* target, void (C::*method)(ERewardType)) {
        Add(Handler(target, method));
    }
    void Add(const Handler& handler);
    VideoRewardDelegate& operator+=(const Handler& handler) {
        Add(handler);
        return *this;
    }

    // Calls the handlers added before the call began, in the order they were added.
    void Invoke(ERewardType type) const;

private:
    std::vector<Handler> handlers_;
};

}  // namespace game
