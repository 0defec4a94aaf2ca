#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Process-wide table of live object slots. A slot's generation changes when its object dies, so
// every handle taken before that reads as null afterwards.
class HandleTable {
public:
    struct Id {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
    };

    static Id Acquire();
    static void Release(Id id);
    static bool IsAlive(Id id) {
        return id.slot < Generations().size() && Generations()[id.slot] == id.generation &&
               (id.generation & 1u) == 1u;
    }

private:
    static std::vector<std::uint32_t>& Generations();
    static std::vector<std::uint32_t>& FreeSlots();
};

}  // namespace engine
