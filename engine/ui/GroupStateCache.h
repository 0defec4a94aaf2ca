#pragma once

#include <vector>

#include "engine/ui/CanvasGroup.h"

namespace engine {

class GameObject;
class Transform;

// ResolveGroupState for one object, worked out again only when it may have changed: when any
// canvas group anywhere changed (CanvasGroup::changes()) or when the object's line of parents is
// not the one it was (a re-parenting anywhere above, or the object itself moved elsewhere).
class GroupStateCache {
public:
    const GroupState& Get(const GameObject& object);

private:
    bool SameParents(const GameObject& object) const;

    GroupState state_;
    std::vector<const Transform*> parents_;  // the object's transform, then each one above
    unsigned groupChanges_ = 0;
    bool known_ = false;
};

}  // namespace engine
