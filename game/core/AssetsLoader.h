#pragma once

#include <string_view>

#include "engine/io/Resources.h"

namespace game {

struct AssetsLoader {
    // The packaged asset of type T at path; null (logged) when there is none of that type.
    template <class T>
    static const T* Load(std::string_view path) {
        return engine::Resources::Load<T>(path);
    }
};

}  // namespace game
