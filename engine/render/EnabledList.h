#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// The enabled components of one render type, so that the renderer visits just those instead of
// walking every object of the scene. A component joins in OnEnable and leaves in OnDisable (and
// when it is destroyed, whatever happened before). The order is the order of joining, with the
// last one moved into the place of one that leaves.
template <class T>
class EnabledList {
public:
    static const std::vector<T*>& enabledInstances() { return List(); }

protected:
    EnabledList() = default;
    ~EnabledList() { Leave(); }
    EnabledList(const EnabledList&) = delete;
    EnabledList& operator=(const EnabledList&) = delete;

    void Join() {
        if (index_ == kNone) {
            index_ = List().size();
            List().push_back(static_cast<T*>(this));
        }
    }
    void Leave() {
        if (index_ == kNone) {
            return;
        }
        std::vector<T*>& list = List();
        T* const last = list.back();
        list[index_] = last;
        static_cast<EnabledList&>(*last).index_ = index_;
        list.pop_back();
        index_ = kNone;
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }

    std::size_t index_ = kNone;
};

}  // namespace engine
