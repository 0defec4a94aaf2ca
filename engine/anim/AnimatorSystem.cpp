/*
 * Keeps the list of animators that Tick advances. An animator stores its own slot in systemIndex_,
 * negative when it is not listed, so Remove needs no search. Animators may come and go while a
 * tick runs: a removed one leaves a null slot, and the gaps are closed once the outermost tick
 * ends.
 */
#include "engine/anim/AnimatorSystem.h"

#include <vector>

#include "engine/anim/Animator.h"

namespace engine {

namespace {

// Holds plain pointers, so an animator has to be removed before it is destroyed.
struct Registry {
    std::vector<Animator*> animators;  // null where one left during a tick
    std::size_t live = 0;
    int ticking = 0;
    bool holes = false;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void AnimatorSystem::Add(Animator& animator) {
    Registry& r = TheRegistry();
    if (animator.systemIndex_ >= 0) {
        return;
    }
    animator.systemIndex_ = static_cast<std::int32_t>(r.animators.size());
    r.animators.push_back(&animator);
    ++r.live;
}

void AnimatorSystem::Remove(Animator& animator) {
    Registry& r = TheRegistry();
    const std::int32_t index = animator.systemIndex_;
    if (index < 0) {
        return;
    }
    --r.live;
    if (r.ticking > 0) {
        r.animators[static_cast<std::size_t>(index)] = nullptr;
        r.holes = true;
    } else {
        // The last animator takes the freed slot. If it is the one being removed, its index is
        // written here too, so the reset to -1 must come afterwards.
        Animator* last = r.animators.back();
        r.animators[static_cast<std::size_t>(index)] = last;
        last->systemIndex_ = index;
        r.animators.pop_back();
    }
    animator.systemIndex_ = -1;
}

void AnimatorSystem::Tick(float deltaTime) {
    Registry& r = TheRegistry();
    ++r.ticking;
    // Taken before the loop, so an animator added meanwhile is left out of this pass. Indexing
    // also survives a push_back that reallocates the vector.
    const std::size_t count = r.animators.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Animator* animator = r.animators[i]) {
            animator->Advance(deltaTime);
        }
    }
    if (--r.ticking == 0 && r.holes) {
        std::size_t out = 0;
        for (Animator* animator : r.animators) {
            if (animator) {
                animator->systemIndex_ = static_cast<std::int32_t>(out);
                r.animators[out++] = animator;
            }
        }
        r.animators.resize(out);
        r.holes = false;
    }
}

std::size_t AnimatorSystem::enabledAnimators() {
    return TheRegistry().live;
}

}  // namespace engine
