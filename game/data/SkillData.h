#pragma once

#include <string>

namespace game {

// The record of one skill instance. Both constructors start at level 0.
struct SkillData {
    // tips empty and every number not given 0.
    SkillData(int tableId, std::string name, std::string description, float baseDamage);
    SkillData(int tableId, std::string tips, std::string name, std::string description,
              float durTime, float cdTime, float attackRange, float baseDamage, float debuffDurTIme,
              int isCanOverlay, int maxOverlayCount, int maxLv, int initLv);

    int tableId = 0;
    std::string tips;
    std::string name;
    std::string description;
    float durTime = 0.f;
    float cdTime = 0.f;
    float attackRange = 0.f;
    float baseDamage = 0.f;
    float debuffDurTIme = 0.f;
    int isCanOverlay = 0;
    int maxOverlayCount = 0;
    int lv = 0;
    int maxLv = 0;
    int initLv = 0;
};

}  // namespace game
