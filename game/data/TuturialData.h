#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/TutorialType.h"
#include "game/data/tables/Column.h"
#include "game/data/tables/RowText.h"

namespace game {

// One tutorial step: id is the step number.
struct TutorialSub {
    static constexpr std::string_view kTypeName = "TutorialSub";

    std::string name;
    TutorialType tutorialType = TutorialType::None;
    int id = 0;

    void Set(std::string newName, TutorialType newType, int newId);
    std::string ToString() const { return tables::RowText(*this); }

    static constexpr auto Columns() {
        return std::make_tuple(tables::Col("name", &TutorialSub::name),
                               tables::Col("tutorialType", &TutorialSub::tutorialType),
                               tables::Col("id", &TutorialSub::id));
    }
};

// The tutorial table: its steps in order of their ids.
struct TuturialData {
    std::vector<TutorialSub> tutorialSubs;

    // The first step with this id, any id below 2 counting as 1; null when none has it.
    const TutorialSub* GetTheTuById(int id) const;
    // The first step of this kind; null when none is.
    const TutorialSub* GetTheTuByType(TutorialType type) const;
};

}  // namespace game
