#include "engine/ui/GroupStateCache.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

const GroupState& GroupStateCache::Get(const GameObject& object) {
    if (known_ && groupChanges_ == CanvasGroup::changes() && SameParents(object)) {
        return state_;
    }
    state_ = ResolveGroupState(object);
    groupChanges_ = CanvasGroup::changes();
    parents_.clear();
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        parents_.push_back(t);
    }
    known_ = true;
    return state_;
}

bool GroupStateCache::SameParents(const GameObject& object) const {
    std::size_t i = 0;
    for (const Transform* t = &object.transform(); t; t = t->parent(), ++i) {
        if (i == parents_.size() || parents_[i] != t) {
            return false;
        }
    }
    return i == parents_.size();
}

}  // namespace engine
