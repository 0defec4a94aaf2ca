#pragma once

#include <vector>

#include "engine/ui/CanvasGroup.h"

namespace engine {

class GameObject;
class Transform;

// ResolveGroupState for one object, worked out again only when it may have changed: when any
// canvas group anywhere changed (CanvasGroup::changes()) or when the object's line of parents is
// not the one it was (a re-parenting anywhere above, or the object itself moved elsewhere).
// The line of parents is walked only after the object's transform version moved: every
// re-parenting at or above the object moves it.
class GroupStateCache {
public:
    const GroupState& Get(const GameObject& object);

private:
    bool SameParents(const GameObject& object) const;
    // Reads the world matrix, so that the next change at or above the transform moves its
    // version again, and remembers the version.
    void NotePose(const Transform& transform);

    GroupState state_;
    std::vector<const Transform*> parents_;  // the object's transform, then each one above
    const Transform* posed_ = nullptr;       // whose version poseVersion_ is
    unsigned poseVersion_ = 0;
    unsigned groupChanges_ = 0;
    bool known_ = false;
};

}  // namespace engine
