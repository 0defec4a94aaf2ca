/*
 * Keeps a fixed set of road segments in circulation. Start collects the RoadCtrl children if the
 * list is empty, resets the shared LevelSubIndex and only then calls MoveToTop on the segments
 * after the first. From then on Update moves segments that have fallen behind to the position
 * given by FrontZ.
 */
#include "game/track/InfinityRoadHost.h"

#include <algorithm>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/data/GameData.h"
#include "game/track/RoadCtrl.h"

namespace game {

void InfinityRoadHost::Start() {
    if (segments.empty()) {
        for (engine::Transform* child : transform().children()) {
            if (RoadCtrl* segment = child->gameObject().GetComponent<RoadCtrl>()) {
                segments.emplace_back(segment);
            }
        }
    }
    if (segments.empty()) {
        spdlog::error("InfinityRoadHost \"{}\": no road segments; the road is empty",
                      gameObject().name());
        return;
    }
    // The nearest segment is the run-up and stays empty; the further ones show the sections from
    // the first on, and every recycled segment the next.
    GameData::LevelSubIndex = -1;
    for (std::size_t i = 1; i < segments.size(); ++i) {
        if (RoadCtrl* const segment = segments[i].Get()) {
            // Passes the segment's current local Z, so its target is the place it already has.
            segment->MoveToTop(segment->transform().localPosition().z);
        }
    }
}

void InfinityRoadHost::Update() {
    for (const engine::Ref<RoadCtrl>& segment : segments) {
        RoadCtrl* const road = segment.Get();
        // With the defaults, a segment is recycled once its origin is below -45, as its far edge
        // is then below -15.
        if (road && road->transform().position().z + segmentLength < recycleBehindZ) {
            // FrontZ is worked out again for each recycled segment, so one moved earlier in this
            // loop counts as the new front.
            road->MoveToTop(FrontZ());
        }
    }
}

// Works in local Z, the space the row is laid out in: segments at 0, 30 and 60 give 90.
float InfinityRoadHost::FrontZ() const {
    float front = std::numeric_limits<float>::lowest();
    for (const engine::Ref<RoadCtrl>& segment : segments) {
        if (const RoadCtrl* road = segment.Get()) {
            front = std::max(front, road->transform().localPosition().z);
        }
    }
    return front + segmentLength;
}

}  // namespace game
