/*
 * Answers queries and applies settings for tween handles, which hold no playback state, just a
 * manager pointer and an id. Queries and plain settings look the slot up again on each call
 * through data(), which gives null for a default handle or a dead tween, so they fall back to a
 * neutral answer or do nothing. Callbacks are stored in the slot's extras, while Kill, Complete,
 * Pause, Play, Restart and From pass the id on to the manager. Setters return the handle so that
 * calls can be chained.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenData.h"

namespace engine {

namespace {

// Delay and loops shape the parent sequence's timeline, so they are fixed once nested.
bool TimingLocked(const TweenData& data, const char* setting) {
    if (data.parent != kNoParent) {
        spdlog::warn("{} ignored: the tween is already part of a sequence", setting);
        return true;
    }
    return false;
}

}  // namespace

// --- queries and lifetime ------------------------------------------------------------------

bool TweenBase::IsActive() const {
    return data() != nullptr;
}

// Climbs the parent links to the outermost sequence and tests that one's state alone; a nested
// tween's own state is not consulted.
bool TweenBase::IsPlaying() const {
    const TweenData* d = data();
    while (d && d->parent != kNoParent) {
        d = &manager_->At(d->parent);  // a sequence outlives what it holds
    }
    return d && d->state == TweenState::kPlaying;
}

// A nested tween reports reachedEnd, which covers the current loop of its sequence; one without a
// parent reports its own state.
bool TweenBase::IsComplete() const {
    const TweenData* d = data();
    return d && (d->parent != kNoParent ? d->reachedEnd : d->state == TweenState::kCompleted);
}

float TweenBase::Elapsed(bool includeLoops) const {
    const TweenData* d = data();
    if (!d) {
        return 0.f;
    }
    // position counts the delay too, so it is still below delay while waiting: 0.4 into a delay of
    // 1 clamps to 0.
    const double elapsed = std::max(d->position - d->delay, 0.0);
    // The zero-length case must leave here, since fmod by 0 gives NaN.
    if (includeLoops || d->duration <= 0.0) {
        return static_cast<float>(elapsed);
    }
    // With duration 2 and 3 loops, elapsed 5 gives 1 below, but 6 would wrap to 0, so the finished
    // tween reports 2 here. Endless loops have an infinite full duration and go on to the fmod.
    if (elapsed >= d->fullDuration() - d->delay) {
        return static_cast<float>(d->duration);  // the end of the last loop
    }
    return static_cast<float>(std::fmod(elapsed, d->duration));
}

float TweenBase::Duration(bool includeLoops) const {
    const TweenData* d = data();
    if (!d) {
        return 0.f;
    }
    if (!includeLoops) {
        return static_cast<float>(d->duration);
    }
    return d->forever() && d->duration > 0.0 ? std::numeric_limits<float>::infinity()
                                             : static_cast<float>(d->fullDuration() - d->delay);
}

void TweenBase::Kill(bool complete) const {
    if (manager_) {
        manager_->Kill(id_, complete);
    }
}

void TweenBase::Complete(bool withCallbacks) const {
    if (manager_) {
        manager_->Complete(id_, withCallbacks);
    }
}

// --- settings ------------------------------------------------------------------------------

template <class Self>
Self TweenControls<Self>::SetEase(Ease ease) const {
    if (TweenData* d = data()) {
        d->ease = ease;
    }
    return self();
}

template <class Self>
Self TweenControls<Self>::SetDelay(float seconds) const {
    TweenData* d = data();
    if (!d || TimingLocked(*d, "SetDelay")) {
        return self();
    }
    // Negated so that NaN, which fails every comparison, is caught along with negatives; infinity
    // passes >= and needs its own test.
    if (!(seconds >= 0.f) || std::isinf(seconds)) {
        spdlog::error("tween delay {} is not a time from 0 on; using 0", seconds);
        seconds = 0.f;
    }
    // Elapsed time is position minus delay, so a change now would make playback jump: at position
    // 3, raising the delay from 1 to 2 moves elapsed from 2 back to 1.
    if (d->started) {
        spdlog::warn("SetDelay ignored: the tween has already started");
        return self();
    }
    d->delay = seconds;
    return self();
}

template <class Self>
Self TweenControls<Self>::SetLoops(int loops, LoopType type) const {
    TweenData* d = data();
    if (!d || TimingLocked(*d, "SetLoops")) {
        return self();
    }
    // -5 becomes -1, 0 becomes 1, 3 stays 3.
    d->loops = loops < 0 ? -1 : std::max(loops, 1);
    d->loopType = type;
    return self();
}

template <class Self>
Self TweenControls<Self>::SetUpdate(bool unscaledTime) const {
    if (TweenData* d = data()) {
        d->unscaled = unscaledTime;
    }
    return self();
}

template <class Self>
Self TweenControls<Self>::SetAutoKill(bool autoKill) const {
    if (TweenData* d = data()) {
        d->autoKill = autoKill;
    }
    return self();
}

template <class Self>
Self TweenControls<Self>::SetLink(Object& owner) const {
    if (TweenData* d = data()) {
        d->link = Ref<Object>(owner);
        // An empty link alone can't tell "never linked" from "owner destroyed"; targetGone() needs
        // this flag to end the tween only in the second case.
        d->hasLink = true;
    }
    return self();
}

template <class Self>
Self TweenControls<Self>::OnUpdate(Action callback) const {
    if (TweenData* d = data()) {
        // Read before the move below, after which callback no longer tells whether one was given.
        d->hasOnUpdate = static_cast<bool>(callback);
        manager_->Extras(id_.index).onUpdate = std::move(callback);
    }
    return self();
}

template <class Self>
Self TweenControls<Self>::OnComplete(Action callback) const {
    // Extras() goes by slot index and ignores the generation, so without this check a stale handle
    // could overwrite the callback of a newer tween in the same slot.
    if (data()) {
        manager_->Extras(id_.index).onComplete = std::move(callback);
    }
    return self();
}

template <class Self>
Self TweenControls<Self>::OnKill(Action callback) const {
    if (data()) {
        manager_->Extras(id_.index).onKill = std::move(callback);
    }
    return self();
}

template <class Self>
Self TweenControls<Self>::Pause() const {
    if (manager_) {
        manager_->Pause(id_);
    }
    return self();
}

template <class Self>
Self TweenControls<Self>::Play() const {
    if (manager_) {
        manager_->Play(id_);
    }
    return self();
}

template <class Self>
Self TweenControls<Self>::Restart() const {
    if (manager_) {
        manager_->Restart(id_);
    }
    return self();
}

// The member templates are defined in this source file, so both handle types are instantiated
// here; another Self would fail to link.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

// --- tween only ----------------------------------------------------------------------------

Tween Tween::SetRelative(bool relative) const {
    if (TweenData* d = data()) {
        if (d->started) {
            spdlog::warn("SetRelative ignored: the tween has already started");
        } else {
            d->relative = relative;
        }
    }
    return *this;
}

Tween Tween::From() const {
    if (manager_) {
        manager_->From(id_);
    }
    return *this;
}

}  // namespace engine
