#pragma once

#include "engine/core/InplaceFunction.h"
#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens and callbacks played as one tween: it has its own delay, loops, ease
// (Linear unless set; it bends the whole timeline), time mode and callbacks. The tweens placed in
// it belong to it: they do not play on their own, and die with it. Build it before it first
// plays; a started or nested sequence refuses changes (logged).
class Sequence final : public TweenControls<Sequence> {
public:
    using TweenControls<Sequence>::TweenControls;

    // At the current end.
    Sequence Append(const TweenBase& tween) const;
    // At the start of the item placed last.
    Sequence Join(const TweenBase& tween) const;
    // At `time` seconds into the sequence.
    Sequence Insert(float time, const TweenBase& tween) const;
    Sequence AppendInterval(float seconds) const;
    // Shifts everything placed so far later by `seconds`.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(Action callback) const;
    Sequence InsertCallback(float time, Action callback) const;
};

}  // namespace engine
