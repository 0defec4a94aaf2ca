#pragma once

#include "engine/core/InplaceFunction.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

struct TweenData;

// A small value handle to a tween or sequence of a TweenManager. Copies name the same tween;
// once it has been killed (finished with auto-kill, killed, or its target destroyed) every call
// is a no-op and the queries answer "not active". A default handle names nothing. Handles must
// not outlive their manager.
class TweenBase {
public:
    TweenBase() = default;
    TweenBase(TweenManager* manager, TweenId id) : manager_(manager), id_(id) {}

    // Alive: not killed yet (a finished tween kept with SetAutoKill(false) stays active).
    bool IsActive() const;
    // A tween inside a sequence plays while the sequence does, and is complete once the
    // sequence has played it to its end in the current loop.
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played, without the delay; within the current loop unless includeLoops.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all loops (infinite when looping forever); a sequence's grows as it is built.
    float Duration(bool includeLoops = true) const;

    // With complete, jumps to the end and runs the callbacks first.
    void Kill(bool complete = false) const;
    // Jumps to the end (endless loops: the end of the current loop) and finishes.
    void Complete(bool withCallbacks = true) const;

    TweenId id() const { return id_; }
    TweenManager* manager() const { return manager_; }
    friend bool operator==(const TweenBase& a, const TweenBase& b) {
        return a.manager_ == b.manager_ && a.id_.index == b.id_.index &&
               a.id_.generation == b.id_.generation;
    }

protected:
    TweenData* data() const { return manager_ ? manager_->Find(id_) : nullptr; }

    TweenManager* manager_ = nullptr;
    TweenId id_;
};

// Fluent settings shared by tweens and sequences; each returns the handle. Delay, loops and
// relative mode are read when the tween starts; a tween inside a sequence takes its time from
// the sequence, and its delay and loops cannot change any more.
template <class Self>
class TweenControls : public TweenBase {
public:
    using TweenBase::TweenBase;

    Self SetEase(Ease ease) const;
    Self SetDelay(float seconds) const;
    // -1 (any negative) loops forever; 0 counts as 1.
    Self SetLoops(int loops, LoopType type = LoopType::kRestart) const;
    // Unscaled time keeps running while the time scale is 0.
    Self SetUpdate(bool unscaledTime) const;
    // When off, a finished tween stays (paused at its end) and can be restarted.
    Self SetAutoKill(bool autoKill) const;
    // Also dies when `owner` is destroyed.
    Self SetLink(Object& owner) const;
    Self OnUpdate(Action callback) const;
    Self OnComplete(Action callback) const;
    // Runs whenever the tween dies, for whatever reason.
    Self OnKill(Action callback) const;
    Self Pause() const;
    Self Play() const;
    // From the beginning (delay included), with the start values captured the first time.
    Self Restart() const;

protected:
    Self self() const { return static_cast<const Self&>(*this); }
};

class Tween final : public TweenControls<Tween> {
public:
    using TweenControls<Tween>::TweenControls;

    // The end value is added to the value at the start (quaternions: multiplied).
    Tween SetRelative(bool relative = true) const;
    // Plays from the given value to the current one instead: the property jumps to the given
    // value now. Call it last when combined with SetRelative.
    Tween From() const;
};

}  // namespace engine
