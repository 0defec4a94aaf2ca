#pragma once

#include <cstdint>
#include <tuple>

#include "engine/physics/ProxyId.h"

namespace engine {

// Two proxies whose shapes overlap, the lower slot index first, with the user data each had when
// the pair was found.
struct ContactPair {
    ProxyId a;
    ProxyId b;
    void* userA = nullptr;
    void* userB = nullptr;

    // Orders by the two ids only.
    friend bool operator<(const ContactPair& x, const ContactPair& y) {
        return std::tie(x.a.index, x.b.index, x.a.generation, x.b.generation) <
               std::tie(y.a.index, y.b.index, y.a.generation, y.b.generation);
    }
    bool SameProxies(const ContactPair& other) const { return a == other.a && b == other.b; }
};

enum class ContactEventType : std::uint8_t { Enter, Exit };

struct ContactEvent {
    ContactEventType type = ContactEventType::Enter;
    ContactPair pair;
};

}  // namespace engine
