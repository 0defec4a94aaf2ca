/*
 * Builds skill records, moving the by-value strings into the fields to avoid a second copy.
 */
#include "game/data/SkillData.h"

#include <utility>

namespace game {

SkillData::SkillData(int tableId, std::string name, std::string description, float baseDamage)
    : tableId(tableId),
      name(std::move(name)),
      description(std::move(description)),
      baseDamage(baseDamage) {}

// Here tips comes before name, unlike the shorter constructor, and swapped strings would still
// compile. initLv is only recorded: lv stays 0 even when initLv is 3.
SkillData::SkillData(int tableId, std::string tips, std::string name, std::string description,
                     float durTime, float cdTime, float attackRange, float baseDamage,
                     float debuffDurTIme, int isCanOverlay, int maxOverlayCount, int maxLv,
                     int initLv)
    : tableId(tableId),
      tips(std::move(tips)),
      name(std::move(name)),
      description(std::move(description)),
      durTime(durTime),
      cdTime(cdTime),
      attackRange(attackRange),
      baseDamage(baseDamage),
      debuffDurTIme(debuffDurTIme),
      isCanOverlay(isCanOverlay),
      maxOverlayCount(maxOverlayCount),
      maxLv(maxLv),
      initLv(initLv) {}

}  // namespace game
