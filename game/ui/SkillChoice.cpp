/*
 * Draws and applies one reward choice, given as a skill id or as kGold. ShowIconAndName and
 * ShowStars fill widgets the caller supplies, BindStars finds the star images for it, and Apply
 * earns the gold or broadcasts the level-up. The functions are static and keep no state, so level
 * and name are looked up again on each call.
 */
#include "game/ui/SkillChoice.h"

#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/combat/SkillManager.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/data/GoldPurse.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/ui/WidgetBinding.h"

namespace game {

void SkillChoice::ShowIconAndName(int id, engine::Image* icon, engine::Text* name) {
    if (icon) {
        icon->SetSprite(id == kGold ? GameManager::Instance().coin()
                                    : engine::Resources::Load<engine::Sprite>("UI/Skills/" +
                                                                              std::to_string(id)));
    }
    if (!name) {
        return;
    }
    if (id == kGold) {
        name->SetText("Gold");
        return;
    }
    const ExcelData::Arm* const row = GameTable::tables().arm_tableObj.GetArm(id);
    if (!row) {
        spdlog::error("SkillChoice: no weapon row {}; the choice has no name", id);
    }
    // A missing row clears the text, so a reused widget does not keep the name of an earlier
    // choice.
    name->SetText(row ? row->Name() : std::string());
}

void SkillChoice::ShowStars(int id, const Stars& stars) {
    // Gold has no skill level to ask for; 0 is enough, as its stars are all hidden.
    const int level = id == kGold ? 0 : SkillManager::Instance().GetSkillLv(id);
    GameManager& gm = GameManager::Instance();
    for (std::size_t i = 0; i < stars.size(); ++i) {
        engine::Image* const star = stars[i].Get();
        if (!star) {
            continue;
        }
        const bool shown = id != kGold && (id != kHomingShot || i == 0);
        star->gameObject().SetActive(shown);
        // Index i stands for star i + 1: at level 3, indexes 0 to 2 get star1 and indexes 3 and 4
        // get star2.
        star->SetSprite(level >= static_cast<int>(i) + 1 ? gm.star1() : gm.star2());
    }
}

void SkillChoice::Apply(int id) {
    if (id == kGold) {
        GoldPurse::Earn(kGoldAmount);
    } else {
        Messenger::Broadcast(GameDefine::Listener::PlayerSkillLevelUp, id);
    }
}

SkillChoice::Stars SkillChoice::BindStars(const engine::GameObject& root, const char* prefix) {
    Stars stars;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        stars[i] = BindWidget<engine::Image>(root, prefix + std::to_string(i + 1));
    }
    return stars;
}

}  // namespace game
