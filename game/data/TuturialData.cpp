/*
 * Fills tutorial steps and finds them by id or kind with linear scans; the pointers returned lead
 * into the step vector and last until it is changed.
 */
#include "game/data/TuturialData.h"

#include <algorithm>
#include <utility>

namespace game {

void TutorialSub::Set(std::string newName, TutorialType newType, int newId) {
    name = std::move(newName);
    tutorialType = newType;
    id = newId;
}

const TutorialSub* TuturialData::GetTheTuById(int id) const {
    // Ids 0 and -5 both become 1; 3 stays 3.
    const int wanted = std::max(id, 1);
    const auto found = std::ranges::find(tutorialSubs, wanted, &TutorialSub::id);
    return found != tutorialSubs.end() ? &*found : nullptr;
}

const TutorialSub* TuturialData::GetTheTuByType(TutorialType type) const {
    const auto found = std::ranges::find(tutorialSubs, type, &TutorialSub::tutorialType);
    return found != tutorialSubs.end() ? &*found : nullptr;
}

}  // namespace game
