#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "app/render/scene/SceneDrawList.h"

namespace engine {
class TrailRenderer;
}

namespace app {

// The recent positions of every trail, kept by the renderer from frame to frame, drawn as a
// flat ribbon (one quad a segment) that narrows and fades towards its tail.
class TrailHistory {
public:
    // Records where each trail is at `now` (seconds) and appends its ribbon to `out`. Trails not
    // seen this frame are forgotten.
    void Update(const std::vector<engine::TrailRenderer*>& trails, double now,
                std::vector<GlowVertex>& out);
    std::size_t trackedTrails() const { return entries_.size(); }

private:
    struct Point {
        glm::vec3 position;
        double time;
    };
    struct Entry {
        const engine::TrailRenderer* trail = nullptr;
        unsigned clearCount = 0;
        std::vector<Point> points;  // oldest first
        bool seen = false;
    };

    Entry& EntryFor(const engine::TrailRenderer& trail);
    static void AppendRibbon(const Entry& entry, double now, std::vector<GlowVertex>& out);

    std::vector<Entry> entries_;
};

}  // namespace app
