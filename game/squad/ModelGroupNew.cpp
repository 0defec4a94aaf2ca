/*
 * Applies a skin selection given as a plain 0-based index, either as a body colour or as a model
 * swap followed by a rebind of the parent unit's animator. It listens from Awake until OnDestroy,
 * and selections not marked as owned are dropped.
 */
#include "game/squad/ModelGroupNew.h"

#include <spdlog/spdlog.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/squad/CharacterState.h"
#include "game/squad/SkinColors.h"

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
    if (!skinColors.empty()) {
        // A negative index becomes size(), one past the last colour, so WearSkinColor receives it
        // as an out-of-range index.
        WearSkinColor(*this, skinColors,
                      index < 0 ? skinColors.size() : static_cast<std::size_t>(index));
        return;
    }
    // This check precedes the hiding loop, so a bad index cannot leave the unit without a visible
    // model.
    if (index < 0 || index >= static_cast<int>(skins.size()) ||
        !skins[static_cast<std::size_t>(index)]) {
        spdlog::error("'{}' has no skin model {} (it has {}); the model stays", gameObject().name(),
                      index, skins.size());
        return;
    }
    for (const auto& skin : skins) {
        if (skin) {
            skin->SetActive(false);
        }
    }
    engine::GameObject& model = *skins[static_cast<std::size_t>(index)];
    model.SetActive(true);
    curModel = &model;
    auto* const animator = model.GetComponentInChildren<engine::Animator>(true);
    if (!animator) {
        spdlog::error("skin model '{}' has no Animator; the unit stays bound to its previous model",
                      model.name());
        return;
    }
    if (auto* const unit = gameObject().GetComponentInParent<CharacterState>()) {
        // Passing false rebinds without starting the run and attack animations.
        unit->ReBindAnim(animator, false);
    }
}

}  // namespace game
