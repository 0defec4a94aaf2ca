#include "game/squad/ModelGroupNew.h"

#include <spdlog/spdlog.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/squad/CharacterState.h"

namespace game {

void ModelGroupNew::Awake() {
    Messenger::AddListener(GameDefine::Listener::SkinSelect2, this, &ModelGroupNew::SkinSelect2);
    subscribed_ = true;
}

void ModelGroupNew::OnDestroy() {
    Unsubscribe();
}

void ModelGroupNew::Unsubscribe() {
    if (subscribed_) {
        Messenger::RemoveListener(GameDefine::Listener::SkinSelect2, this,
                                  &ModelGroupNew::SkinSelect2);
        subscribed_ = false;
    }
}

void ModelGroupNew::SkinSelect2(int index, bool owned) {
    if (!owned) {
        return;
    }
    if (index < 0 || index >= static_cast<int>(skinColors.size())) {
        spdlog::error("'{}' has no skin {} (it has {}); the skin stays", gameObject().name(), index,
                      skinColors.size());
        return;
    }
    auto* const unit = gameObject().GetComponentInParent<CharacterState>();
    if (!unit) {
        return;
    }
    unit->PaintBody(skinColors[static_cast<std::size_t>(index)]);
    // The shop's selection also refreshes the unit's binding to its model's animator.
    if (auto* const animator = gameObject().GetComponentInChildren<engine::Animator>(true)) {
        unit->ReBindAnim(animator, false);
    } else {
        spdlog::error("the model of '{}' has no Animator", gameObject().name());
    }
}

}  // namespace game
