#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Prefab;
class Transform;
}  // namespace engine

namespace game {

// The obstacle rows of the obstacle-run finale: one wall per lane anchor and row, rows 7.5 apart
// along the road, every wall of row i starting with ints[i] hit points.
class RoadChallenge final : public engine::Component {
public:
    static constexpr float kRowSpacing = 7.5f;

    RoadChallenge();

    void Start() override;
    // Builds the rows; runs once, when the component starts.
    void Init();

    // One anchor per lane.
    std::vector<engine::Ref<engine::Transform>> trans;
    // The obstacle wall template (an ObsTool).
    const engine::Prefab* obs = nullptr;
    // Hit points of each row, nearest first.
    std::vector<int> ints;
};

}  // namespace game
