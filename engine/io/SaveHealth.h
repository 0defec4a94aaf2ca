#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Whether the player's progress reached storage. Every store (the stored settings, the keyed
// save file, any other backend that persists them) reports the outcome of each write under its
// own name; the game shows a notice while any of them is failing, and the program's exit status
// says whether the final save held.
class SaveHealth {
public:
    // The latest write of `source` succeeded (`ok`) or failed for `error`.
    void Report(std::string_view source, bool ok, std::string_view error = {});
    bool Failing() const { return !failing_.empty(); }
    // One failing source's reason, or empty.
    std::string FirstError() const;
    void Clear() { failing_.clear(); }

private:
    std::map<std::string, std::string, std::less<>> failing_;
};

}  // namespace engine
