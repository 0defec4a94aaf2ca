/*
 * Remembers the latest error text of each failing source: a failure adds or replaces the entry and
 * a success erases it, so an empty map means nothing is failing.
 */
#include "engine/io/SaveHealth.h"

namespace engine {

void SaveHealth::Report(std::string_view source, bool ok, std::string_view error) {
    const auto found = failing_.find(source);
    if (ok) {
        if (found != failing_.end()) {
            failing_.erase(found);
        }
        return;
    }
    if (found != failing_.end()) {
        found->second = error;
    } else {
        failing_.emplace(std::string(source), std::string(error));
    }
}

std::string SaveHealth::FirstError() const {
    return failing_.empty() ? std::string() : failing_.begin()->second;
}

}  // namespace engine
