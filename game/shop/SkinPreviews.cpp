/*
 * Shows one preview out of a list and turns it by touch. It keeps no state: the caller holds on to
 * the object ShowOnly returns and passes it to TurnWithFinger every frame.
 */
#include "game/shop/SkinPreviews.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"

namespace game {

void SkinPreviews::HideAll(const std::vector<engine::Ref<engine::GameObject>>& skins) {
    for (const engine::Ref<engine::GameObject>& skin : skins) {
        if (skin) {
            skin->SetActive(false);
        }
    }
}

engine::GameObject* SkinPreviews::ShowOnly(
    const std::vector<engine::Ref<engine::GameObject>>& skins, int index) {
    // Hiding comes before the range check, so a bad index leaves no preview visible.
    HideAll(skins);
    if (index < 0 || index >= static_cast<int>(skins.size())) {
        return nullptr;
    }
    engine::GameObject* const shown = skins[static_cast<std::size_t>(index)].Get();
    if (shown) {
        shown->SetActive(true);
    }
    return shown;
}

void SkinPreviews::TurnWithFinger(engine::GameObject* shown, float rotationSpeed) {
    if (!shown) {
        return;
    }
    const engine::Input& input = engine::Runtime::Current().input();
    // Two or more fingers turn nothing.
    if (input.touchCount() != 1) {
        return;
    }
    const engine::Touch touch = input.GetTouch(0);
    if (touch.phase != engine::TouchPhase::kMoved || touch.deltaPosition.x == 0.f) {
        return;
    }
    engine::Transform& transform = shown->transform();
    // A 20 pixel drag to the right at speed 0.5 gives -10 degrees, added to the rotation reached
    // so far.
    const float degrees = -touch.deltaPosition.x * rotationSpeed;
    transform.SetLocalRotation(transform.localRotation() *
                               glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f)));
}

}  // namespace game
