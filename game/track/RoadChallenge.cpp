/*
 * Builds a fixed grid of obstacle walls once at start-up: each lane anchor in trans gets one wall
 * for each entry of ints. Start calls Init, which places rows by index, so the length of ints
 * decides how many rows there are. With the 17 default values the last row, i = 16, stands 16 *
 * 7.5 = 120 units beyond its anchor.
 */
#include "game/track/RoadChallenge.h"

#include <spdlog/spdlog.h>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "game/track/ObsTool.h"

namespace game {

RoadChallenge::RoadChallenge()
    : ints{10,   50,   100,  200,  300,  500,  1000, 1500, 2000,
           2500, 3000, 3500, 4500, 5000, 5500, 6000, 7000} {}

void RoadChallenge::Start() {
    Init();
}

void RoadChallenge::Init() {
    if (!obs) {
        spdlog::error("RoadChallenge \"{}\": no obstacle template; no rows built",
                      gameObject().name());
        return;
    }
    // The rows run along world +Z, whatever the rotation of this object or of the anchors.
    const glm::vec3 forward(0.f, 0.f, 1.f);
    for (std::size_t i = 0; i < ints.size(); ++i) {
        const glm::vec3 rowOffset = forward * (kRowSpacing * static_cast<float>(i));
        for (const engine::Ref<engine::Transform>& lane : trans) {
            if (!lane) {
                continue;
            }
            engine::GameObject& wall = engine::Instantiate(*obs, &transform());
            wall.transform().SetPosition(lane->position() + rowOffset);
            // The hit points go in before SetActive, so they are in place whatever the wall does
            // on activation. A wall without an ObsTool is logged but still shown.
            if (ObsTool* const tool = wall.GetComponent<ObsTool>()) {
                tool->InitHp = ints[i];
            } else {
                spdlog::error("RoadChallenge: obstacle template \"{}\" has no ObsTool",
                              obs->path());
            }
            wall.SetActive(true);
        }
    }
}

}  // namespace game
