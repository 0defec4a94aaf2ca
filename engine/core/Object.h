#pragma once

#include "engine/core/Handle.h"

namespace engine {

// Base of everything a handle can point at (game objects and components).
class Object {
public:
    Object() : id_(HandleTable::Acquire()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { HandleTable::Release(id_); }

    HandleTable::Id handleId() const { return id_; }
    bool IsAlive() const { return HandleTable::IsAlive(id_); }

protected:
    // Marks the object dead for every handle while its memory is still valid (destroy sequence).
    void ReleaseHandle() { HandleTable::Release(id_); }

private:
    HandleTable::Id id_;
};

}  // namespace engine
