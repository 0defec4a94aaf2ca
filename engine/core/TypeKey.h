#pragma once

namespace engine {

// A distinct address for every type, compared where a component's exact type is asked for: a
// pointer compare instead of a walk of the type's bases. Null stands for "not known".
using TypeKey = const void*;

template <class T>
struct TypeKeyHolder {
    static constexpr char key = 0;
};

template <class T>
constexpr TypeKey TypeKeyOf() {
    return &TypeKeyHolder<T>::key;
}

}  // namespace engine
