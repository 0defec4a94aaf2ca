#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// A first-in first-out queue over one growing buffer: once it has held its largest load, pushing
// and popping reuse the same storage and never allocate.
template <class T>
class RingQueue {
public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }

    T& front() { return slots_[head_]; }
    const T& front() const { return slots_[head_]; }
    // The element `i` places behind the front.
    const T& operator[](std::size_t i) const { return slots_[(head_ + i) % slots_.size()]; }

    void push_back(T value) {
        if (size_ == slots_.size()) {
            Grow();
        }
        slots_[(head_ + size_) % slots_.size()] = std::move(value);
        ++size_;
    }

    void pop_front() {
        slots_[head_] = T{};
        head_ = head_ + 1 == slots_.size() ? 0 : head_ + 1;
        --size_;
    }

    void swap(RingQueue& other) noexcept {
        slots_.swap(other.slots_);
        std::swap(head_, other.head_);
        std::swap(size_, other.size_);
    }

private:
    // Doubles the buffer and lays the elements out from its start again.
    void Grow() {
        std::vector<T> larger(slots_.empty() ? 8 : slots_.size() * 2);
        for (std::size_t i = 0; i < size_; ++i) {
            larger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        }
        slots_.swap(larger);
        head_ = 0;
    }

    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

}  // namespace engine
