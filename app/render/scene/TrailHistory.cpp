/*
 * Turns the trails of the current frame into ribbon triangles, using positions remembered from
 * earlier calls. Update matches each enabled trail to an entry by its address, trims the entry's
 * old points, adds the current position and hands the entry to AppendRibbon. A sweep at the end
 * then empties the entries whose trail was absent or disabled, so a stored pointer is dereferenced
 * only in a call that was given that trail.
 */
#include "app/render/scene/TrailHistory.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/TrailRenderer.h"

namespace app {

namespace {
constexpr std::size_t kMaxPoints = 24;
}

// The reference holds only until the next call, as push_back may move the entries.
TrailHistory::Entry& TrailHistory::EntryFor(const engine::TrailRenderer& trail) {
    for (Entry& entry : entries_) {
        if (entry.trail == &trail) {
            return entry;
        }
    }
    // Reuse a slot (and its storage) left by a trail that has gone.
    for (Entry& entry : entries_) {
        if (entry.trail == nullptr) {
            entry.trail = &trail;
            entry.clearCount = trail.clearCount();
            entry.points.clear();
            return entry;
        }
    }
    entries_.push_back({&trail, trail.clearCount(), {}, false});
    entries_.back().points.reserve(kMaxPoints);
    return entries_.back();
}

void TrailHistory::Update(const std::vector<engine::TrailRenderer*>& trails, double now,
                          std::vector<GlowVertex>& out) {
    for (Entry& entry : entries_) {
        entry.seen = false;
    }
    for (const engine::TrailRenderer* trail : trails) {
        if (!trail->enabled()) {
            continue;
        }
        Entry& entry = EntryFor(*trail);
        entry.seen = true;
        if (entry.clearCount != trail->clearCount()) {
            entry.clearCount = trail->clearCount();
            entry.points.clear();
        }
        auto& points = entry.points;
        const double oldest = now - trail->time;
        // Points are stored oldest first, so the first one young enough ends the stretch to erase;
        // if none is, the whole list goes.
        points.erase(points.begin(),
                     std::find_if(points.begin(), points.end(),
                                  [oldest](const Point& p) { return p.time >= oldest; }));
        if (trail->emitting) {
            // At the cap the oldest point makes room, so a ribbon has at most 23 segments however
            // long trail.time is.
            if (points.size() == kMaxPoints) {
                points.erase(points.begin());
            }
            points.push_back({trail->gameObject().transform().position(), now});
        }
        AppendRibbon(entry, now, out);
    }
    for (Entry& entry : entries_) {
        if (!entry.seen) {
            entry.trail = nullptr;
            entry.points.clear();
        }
    }
}

void TrailHistory::AppendRibbon(const Entry& entry, double now, std::vector<GlowVertex>& out) {
    const engine::TrailRenderer& trail = *entry.trail;
    const auto& points = entry.points;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 from = points[i - 1].position;
        const glm::vec3 to = points[i].position;
        const glm::vec3 along = to - from;
        const float length = glm::length(along);
        // Skipping a trail that stood still avoids dividing by a length of zero below.
        if (length < 1e-4f) {
            continue;
        }
        // Age is taken at the segment's newer end: with a time of 0.5 s, a point 0.2 s old gives
        // age 0.4 and fade 0.6, so 60% of the width and alpha.
        const float age = static_cast<float>((now - points[i].time) / std::max(trail.time, 1e-3f));
        const float fade = std::clamp(1.f - age, 0.f, 1.f);
        // A flat quad from `from` to `to`, as wide across as the trail is at that age.
        const glm::vec3 forward = along / length;
        // For a nearly vertical segment the cross product with the up axis shrinks towards zero
        // and cannot be normalized reliably, so the x axis stands in.
        const glm::vec3 side = std::abs(forward.y) > 0.99f
                                   ? glm::vec3(1.f, 0.f, 0.f)
                                   : glm::normalize(glm::cross(glm::vec3(0.f, 1.f, 0.f), forward));
        const glm::vec3 half = side * (0.5f * trail.width * fade);
        AppendGlowQuad(out, from - half, from + half, to + half, to - half,
                       {trail.color.r, trail.color.g, trail.color.b, trail.color.a * fade});
    }
}

}  // namespace app
