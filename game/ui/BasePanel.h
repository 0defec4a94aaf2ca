#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

// A screen opened and closed through the panel manager's stack. OnEnter runs on every push (it
// is also the panel's refresh), OnPause when another panel is pushed over it, OnResume when it
// becomes the top again, OnExit when it is popped. By default a panel shows its object on enter
// and hides it on exit, and pausing and resuming do nothing.
class BasePanel : public engine::Component {
public:
    // The panel's own scene node.
    engine::Transform& trans() const { return transform(); }

    virtual void OnEnter();
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnExit();
};

}  // namespace game
