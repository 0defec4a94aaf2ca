/*
 * Swaps or recolours a unit's model in answer to two broadcasts. A shop selection is mapped to a
 * slot in one flat list of colours or models, while a level-up maps the shop's current selection
 * to one of the stage groups and picks an element by level. Both model paths end in Show, which
 * activates the model and hands its animator to the parent CharacterState. Awake must run before a
 * level-up can find the groups.
 */
#include "game/squad/ModelGroup.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/data/GameData.h"
#include "game/squad/CharacterState.h"
#include "game/squad/SkinColors.h"

namespace game {

namespace {

constexpr int kFirstStageLevel = 3;
constexpr int kSecondStageLevel = 6;

}  // namespace

int ModelGroup::SkinSlot(int type, int index) {
    switch (type) {
        case 2:
            return index + 6;
        case 1:
            return index + 3;
        case 0:
            // Type 0 fills slots 1 and 2, with other indices falling back to 1; type 1 then starts
            // at 3 and type 2 at 6.
            return index == 1 ? 2 : 1;
        default:
            return 1;
    }
}

int ModelGroup::GroupOf(int type, int index) {
    // Unlike SkinSlot, a bad index gives 0 instead of a fallback. Type 2 with index 2 gives 8, the
    // last entry of skinList.
    if (index < 0 || index > 2) {
        return 0;
    }
    switch (type) {
        case 0:
            return index <= 1 ? index + 1 : 0;
        case 1:
            return index + 3;
        case 2:
            return index + 6;
        default:
            return 0;
    }
}

void ModelGroup::Awake() {
    // The order is part of the numbering: group n is read as entry n - 1.
    skinList = {&skinsGroup1, &skinsGroup2, &skinsGroup3, &skinsGroup4,
                &skinsGroup5, &skinsGroup6, &skinsGroup7, &skinsGroup8};
    Messenger::AddListener(GameDefine::Listener::SkinSelect, this, &ModelGroup::SkinSelect);
    Messenger::AddListener(GameDefine::Listener::LevelUp, this, &ModelGroup::LevelUp);
    subscribed_ = true;
}

void ModelGroup::OnDestroy() {
    Unsubscribe();
}

void ModelGroup::Unsubscribe() {
    if (!subscribed_) {
        return;
    }
    Messenger::RemoveListener(GameDefine::Listener::SkinSelect, this, &ModelGroup::SkinSelect);
    Messenger::RemoveListener(GameDefine::Listener::LevelUp, this, &ModelGroup::LevelUp);
    subscribed_ = false;
}

void ModelGroup::Show(engine::GameObject& model, bool activeAnim) {
    model.SetActive(true);
    curModel = &model;
    auto* const animator = model.GetComponentInChildren<engine::Animator>(true);
    if (!animator) {
        spdlog::error("skin model '{}' has no Animator; the unit stays bound to its previous model",
                      model.name());
        return;
    }
    if (auto* const unit = gameObject().GetComponentInParent<CharacterState>()) {
        unit->ReBindAnim(animator, activeAnim);
    }
}

void ModelGroup::SkinSelect(int type, int index, bool owned) {
    if (!owned) {
        return;
    }
    const int slot = SkinSlot(type, index);
    if (!skinColors.empty()) {
        // A slot beyond the list falls back to the first colour: slot 8 with 6 colours wears entry
        // 0.
        const auto chosen = slot >= 1 && slot <= static_cast<int>(skinColors.size())
                                ? static_cast<std::size_t>(slot - 1)
                                : std::size_t{0};
        WearSkinColor(*this, skinColors, chosen);
        return;
    }
    if (skins.empty()) {
        spdlog::error("'{}' has no skin models to select from", gameObject().name());
        return;
    }
    // Hiding comes before showing because the chosen model is in this same list.
    for (const auto& skin : skins) {
        if (skin) {
            skin->SetActive(false);
        }
    }
    const auto chosen = slot >= 1 && slot <= static_cast<int>(skins.size())
                            ? static_cast<std::size_t>(slot - 1)
                            : std::size_t{0};
    if (skins[chosen]) {
        Show(*skins[chosen], false);
    }
}

void ModelGroup::LevelUp() {
    // Level 6 puts on element 2 and level 3 element 1; at other levels the broadcast changes
    // nothing.
    if (GameData::PlayerLevel == kSecondStageLevel) {
        ChangeGroupSkin(2);
    } else if (GameData::PlayerLevel == kFirstStageLevel) {
        ChangeGroupSkin(1);
    }
}

void ModelGroup::ChangeGroupSkin(int k) {
    const bool noStages = std::all_of(skinList.begin(), skinList.end(),
                                      [](const Group* group) { return group->empty(); });
    if (noStages) {
        // A unit without level-stage models keeps the one it wears.
        return;
    }
    // Every group is cleared, not just the selected one, so a stage model of an earlier selection
    // cannot stay visible beside the new one.
    for (const Group* const group : skinList) {
        for (const auto& model : *group) {
            if (model && model->activeSelf()) {
                model->SetActive(false);
            }
        }
    }
    const int groupNumber = GroupOf(GameData::CurSelectType, GameData::CurSelectIndex);
    if (groupNumber == 0) {
        return;
    }
    const Group& group = *skinList[static_cast<std::size_t>(groupNumber - 1)];
    if (k < 0 || k >= static_cast<int>(group.size()) || !group[static_cast<std::size_t>(k)]) {
        spdlog::error("'{}': skin group {} has no model {} (it has {})", gameObject().name(),
                      groupNumber, k, group.size());
        return;
    }
    Show(*group[static_cast<std::size_t>(k)], true);
}

}  // namespace game
