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
        return id.slot < generations_.size() && generations_[id.slot] == id.generation &&
               (id.generation & 1u) == 1u;
    }

private:
    // Odd generations are live, even ones dead; slot 0 is never handed out, so a default Id is
    // null. Plain statics: no guard check on the hot IsAlive path (no object exists before main).
    inline static std::vector<std::uint32_t> generations_{0};
    inline static std::vector<std::uint32_t> freeSlots_;
};

}  // namespace engine
