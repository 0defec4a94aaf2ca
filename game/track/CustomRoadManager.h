#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// A minimal road scroller: moves its object towards the squad while the run is going and boss
// time has not begun.
class CustomRoadManager final : public engine::Component {
public:
    static CustomRoadManager& Instance();

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Clears the three flags.
    void StartGame();
    float speed() const;

    bool isEnd = false;
    bool bossTime = false;
    bool firstAddDoor = false;

private:
    inline static engine::Ref<CustomRoadManager> _instance;
};

}  // namespace game
