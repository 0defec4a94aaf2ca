/*
 * Remembers an object's resolved group state and tries the cheapest check first: the group change
 * counter, then the transform version, then the line of parents.
 */
#include "engine/ui/GroupStateCache.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

const GroupState& GroupStateCache::Get(const GameObject& object) {
    const Transform& transform = object.transform();
    if (known_ && groupChanges_ == CanvasGroup::changes()) {
        if (posed_ == &transform && poseVersion_ == transform.version()) {
            return state_;
        }
        // Plain movement changes the version too; with the same parents the state still holds and
        // only the new version is noted.
        if (SameParents(object)) {
            NotePose(transform);
            return state_;
        }
    }
    state_ = ResolveGroupState(object);
    groupChanges_ = CanvasGroup::changes();
    parents_.clear();
    for (const Transform* t = &transform; t; t = t->parent()) {
        parents_.push_back(t);
    }
    NotePose(transform);
    known_ = true;
    return state_;
}

void GroupStateCache::NotePose(const Transform& transform) {
    transform.localToWorldMatrix();
    posed_ = &transform;
    poseVersion_ = transform.version();
}

bool GroupStateCache::SameParents(const GameObject& object) const {
    std::size_t i = 0;
    for (const Transform* t = &object.transform(); t; t = t->parent(), ++i) {
        // The size test comes first, so a longer line never reads past the end.
        if (i == parents_.size() || parents_[i] != t) {
            return false;
        }
    }
    // A line that became shorter matches throughout and is caught by this count.
    return i == parents_.size();
}

}  // namespace engine
