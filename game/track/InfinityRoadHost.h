#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class RoadCtrl;

// The endless road: a row of road segments along its local +Z. Every frame a segment that has
// scrolled wholly behind the squad moves to the front of the row and refills itself, so the road
// never ends.
class InfinityRoadHost final : public engine::Component {
public:
    void Start() override;
    void Update() override;

    // In road order, nearest first.
    std::vector<engine::Ref<RoadCtrl>> segments;
    // Length of one segment along Z; a segment's origin is its near edge.
    float segmentLength = 30.f;
    // A segment whose far edge is behind this world Z is recycled.
    float recycleBehindZ = -15.f;

private:
    float FrontZ() const;
};

}  // namespace game
