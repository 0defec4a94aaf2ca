/*
 * Turns state and parameter names into the indices the animator works with, by a linear,
 * case-sensitive search that returns the first match, or -1 when no item has that name.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace engine {

namespace {
template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    const auto it = std::find_if(items.begin(), items.end(),
                                 [name](const T& item) { return item.name == name; });
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}
}  // namespace

int AnimatorController::FindState(std::string_view name) const {
    return IndexByName(states_, name);
}

int AnimatorController::FindParameter(std::string_view name) const {
    return IndexByName(parameters_, name);
}

}  // namespace engine
