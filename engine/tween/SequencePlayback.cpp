// A sequence's timeline: placing nested tweens and callbacks, and showing the timeline at a time.
// Nested tweens take their time from the sequence; each is shown at (sequence time - its start),
// clamped to its own length, in start order, so of two tweens on one property the later-starting
// one wins. Callbacks fire once per loop when the playhead first reaches them going forward.

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/tween/TweenData.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// Whole loops played through in one step at most; a tick longer than that skips the rest
// rather than spinning.
constexpr int kMaxWholeLoopsPerStep = 64;

// Converts a loop number and the fraction of it into seconds on the timeline. In a 4 s yoyo
// sequence with linear ease, loop 1 at fraction 0.25 runs backwards, so it becomes 0.75 and shows
// second 3. An ease that overshoots can give a time outside 0..duration.
double LocalTime(const TweenData& sequence, std::int64_t loop, double fraction) {
    const bool backwards = sequence.loopType == LoopType::kYoyo && loop % 2 == 1;
    const double forward = backwards ? 1.0 - fraction : fraction;
    // Linear (the usual case) stays in double so callbacks land on the exact tick.
    const double progress = sequence.ease == Ease::Linear
                                ? forward
                                : Evaluate(sequence.ease, static_cast<float>(forward));
    return progress * sequence.duration;
}

bool ValidTime(double& seconds, const char* what) {
    // NaN fails the first comparison, so it is replaced by 0 just like negative and infinite
    // times. The builders below ignore the result and carry on with the corrected value.
    if (seconds >= 0.0 && !std::isinf(seconds)) {
        return true;
    }
    spdlog::error("sequence {}: {} is not a time from 0 on; using 0", what, seconds);
    seconds = 0.0;
    return false;
}

void Place(TweenExtras& sequence, SequenceItem item) {
    const double start = item.start;
    // Finds the place after every item with the same start, so items that start together keep the
    // order they were added in and the one added last is shown last.
    const auto at =
        std::upper_bound(sequence.items.begin(), sequence.items.end(), start,
                         [](double time, const SequenceItem& other) { return time < other.start; });
    sequence.items.insert(at, std::move(item));
    sequence.lastPlaced = start;
}

}  // namespace

// --- building ------------------------------------------------------------------------------

TweenData* TweenManager::Sequenceable(TweenId id) {
    TweenData* data = Find(id);
    if (!data) {
        return nullptr;
    }
    if (!data->isSequence || data->started || data->parent != kNoParent) {
        spdlog::error("a sequence cannot change once it has started or been nested");
        return nullptr;
    }
    return data;
}

bool TweenManager::Insert(TweenId sequence, double at, TweenId child) {
    TweenData* owner = Sequenceable(sequence);
    if (!owner) {
        return false;
    }
    TweenData* nested = Find(child);
    // A child must not have a parent, have started or have moved, and a sequence cannot contain
    // itself. The null test comes first because the later ones read the child.
    if (!nested || child.index == sequence.index || nested->parent != kNoParent ||
        nested->started || nested->position > 0.0) {
        spdlog::error("sequence: only a fresh tween of its own can be added (this one is {})",
                      !nested ? "dead" : "in use");
        return false;
    }
    ValidTime(at, "insert time");
    // An endless child would leave the sequence without a finite length. This comes before
    // fullDuration is read below, so that the corrected loop count is the one used.
    if (nested->forever()) {
        spdlog::warn("sequence: a nested tween cannot loop forever; it plays once");
        nested->loops = 1;
    }
    nested->parent = sequence.index;
    nested->state = TweenState::kPlaying;
    ++staleEntries_;
    const double full = nested->fullDuration();
    // Only grows: a 1.5 s tween placed at 2 extends a 3 s sequence to 3.5, while one placed at 0.5
    // leaves it at 3.
    owner->duration = std::max(owner->duration, at + full);
    Place(Extras(sequence.index), SequenceItem{at, child, {}, false, nested, full});
    return true;
}

bool TweenManager::InsertCallback(TweenId sequence, double at, Action callback) {
    TweenData* owner = Sequenceable(sequence);
    if (!owner) {
        return false;
    }
    if (!callback) {
        spdlog::error("sequence: empty callback ignored");
        return false;
    }
    ValidTime(at, "callback time");
    owner->duration = std::max(owner->duration, at);
    Place(Extras(sequence.index), SequenceItem{at, {}, std::move(callback), false});
    return true;
}

bool TweenManager::AddInterval(TweenId sequence, double seconds, bool prepend) {
    TweenData* owner = Sequenceable(sequence);
    if (!owner) {
        return false;
    }
    ValidTime(seconds, "interval");
    TweenExtras& timeline = Extras(sequence.index);
    if (prepend) {
        for (SequenceItem& item : timeline.items) {
            item.start += seconds;
        }
        // A Join right after this starts at 0, together with the new interval, and not with the
        // item that was placed last before.
        timeline.lastPlaced = 0.0;
    } else {
        // Taken before the duration grows: after a 1 s interval is added to a 2 s sequence, Join
        // places at 2, where the interval begins, and Append at 3.
        timeline.lastPlaced = owner->duration;
    }
    owner->duration += seconds;
    return true;
}

// --- playing -------------------------------------------------------------------------------

bool TweenManager::RenderSequence(std::uint32_t index, double position, bool callbacks,
                                  bool endOfLoop) {
    TweenData& sequence = At(index);
    if (position < sequence.delay) {
        // Still in the delay. If the playhead came back here after playing, the nested tweens have
        // to be undone.
        if (sequence.started) {
            Rewind(index);
        }
        return true;
    }
    if (!sequence.started) {
        Startup(index);
    }
    const LoopPoint point = LoopPointAt(sequence, position - sequence.delay, endOfLoop);
    const TweenExtras& timeline = Extras(index);
    std::int64_t loop = timeline.shownLoop;
    int played = 0;
    // Plays each loop passed since the last step to its end, so its callbacks fire. Going from
    // loop 0 into loop 2 shows the end of 0, enters 1, shows its end, enters 2, and the final call
    // below shows the point inside it. A false result means that a callback took over, so nothing
    // more may be shown.
    while (loop < point.loop) {
        if (!ShowSequenceAt(index, LocalTime(sequence, loop, 1.0), callbacks)) {
            return false;
        }
        loop = ++played < kMaxWholeLoopsPerStep ? loop + 1 : point.loop;
        EnterLoop(index, loop);
    }
    // The playhead moved back to an earlier loop. The loops between are not replayed; the items
    // are only made ready again.
    if (point.loop < timeline.shownLoop) {
        EnterLoop(index, point.loop);
    }
    return ShowSequenceAt(index, LocalTime(sequence, point.loop, point.fraction), callbacks);
}

void TweenManager::EnterLoop(std::uint32_t index, std::int64_t loop) {
    // A yoyo loop begins where the one before it ended, so its tweens keep their state; other loop
    // types start again from the beginning.
    const bool rewind = At(index).loopType != LoopType::kYoyo;
    TweenExtras& timeline = Extras(index);
    timeline.shownLoop = loop;
    // Rewinds in reverse start order, so that where several tweens change one property the
    // earliest has the last word and its starting value remains.
    for (auto it = timeline.items.rbegin(); it != timeline.items.rend(); ++it) {
        it->fired = false;
        if (TweenData* nested = it->isCallback() ? nullptr : Find(it->tween)) {
            nested->reachedEnd = false;
            if (rewind) {
                Rewind(it->tween.index);
            }
        }
    }
}

bool TweenManager::ShowSequenceAt(std::uint32_t index, double local, bool callbacks) {
    TweenData& sequence = At(index);
    // Both are noted before any callback runs, as the reference for the check below.
    const std::uint32_t generation = sequence.generation;
    const double position = sequence.position;
    // A callback that kills, restarts or completes the sequence takes over from this step.
    const auto interrupted = [&] {
        return sequence.generation != generation || sequence.position != position;
    };
    TweenExtras& timeline = Extras(index);
    const bool forward = !(sequence.loopType == LoopType::kYoyo && timeline.shownLoop % 2 == 1);
    // The timeline cannot change once the sequence has started, so its items stay in place.
    SequenceItem* const items = timeline.items.data();
    const std::size_t count = timeline.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        SequenceItem& item = items[i];
        if (item.isCallback()) {
            if (forward && !item.fired && item.start <= local) {
                // Set before the call, so that a callback which leads back here does not fire
                // twice. It is also set when callbacks are off, so items passed silently do not
                // fire later in the same loop.
                item.fired = true;
                if (callbacks) {
                    item.callback();
                    if (interrupted()) {
                        return false;
                    }
                }
            }
            continue;
        }
        TweenData* const nested = item.nested;
        // The slot stays where it is; only its tween may have died.
        const auto nestedAlive = [nested, &item] {
            // The generation tells this tween from another that has since taken over the same
            // slot.
            return nested->generation == item.tween.generation && nested->alive();
        };
        if (!nestedAlive()) {
            continue;
        }
        // Only this child ends when its target is gone; the rest of the timeline plays on.
        if (nested->targetGone()) {
            KillSlot(item.tween.index);
            continue;
        }
        // For a 1 s tween starting at 2, local time 1.5 gives -0.5 (not begun), 2.4 gives 0.4, and
        // 5 gives 3, which is cut to 1 below.
        const double time = local - item.start;
        if (time < 0.0) {
            // A tween that has not moved yet is left alone, so it does not write to its property
            // before its turn.
            if (nested->position > 0.0 || nested->reachedEnd) {
                Rewind(item.tween.index);
            }
            continue;
        }
        const double full = item.fullDuration;
        const double shown = std::min(time, full);
        // A finished tween stays clamped at its full length, so later steps skip it and it does
        // not overwrite tweens that start after it. The started test lets the first showing at
        // time 0 through.
        if (nested->started && shown == nested->position) {
            continue;
        }
        const bool alive = Render(item.tween.index, shown, callbacks, false);
        // Checked before the child is touched again, since a callback inside Render may have ended
        // the whole sequence.
        if (interrupted()) {
            return false;
        }
        if (!alive || !nestedAlive()) {
            continue;  // a nested sequence stopped on the way
        }
        nested->position = shown;
        if (callbacks && nested->hasOnUpdate) {
            Extras(item.tween.index).onUpdate();
            if (interrupted()) {
                return false;
            }
        }
        // Completion is reported once per loop, until EnterLoop clears the flag, and not while a
        // yoyo runs backwards. The child is tested again because onUpdate may have killed it.
        if (forward && shown >= full && !nested->reachedEnd && nestedAlive()) {
            nested->reachedEnd = true;
            if (const Action& onComplete = Extras(item.tween.index).onComplete;
                callbacks && onComplete) {
                onComplete();
                if (interrupted()) {
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace engine
