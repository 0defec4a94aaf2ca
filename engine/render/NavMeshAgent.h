#pragma once

#include "engine/core/Component.h"

namespace engine {

// The navigation agent of an object; the road has no navigation mesh, so only its speed is kept.
class NavMeshAgent final : public Component {
public:
    float speed = 3.5f;
};

}  // namespace engine
