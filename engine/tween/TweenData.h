#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/InplaceFunction.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

// The tween manager's storage; only the tween code reads it.

enum class TweenState : std::uint8_t { kFree, kPlaying, kPaused, kCompleted, kKilled };

inline constexpr std::uint32_t kNoParent = 0xffffffffu;

// One entry of a sequence's timeline: a nested tween or a callback, at a time of the sequence.
struct TweenData;
struct SequenceItem {
    double start = 0.0;
    TweenId tween;  // unset (generation 0) for a callback
    Action callback;
    bool fired = false;  // callback: ran in the current loop
    // A nested tween's slot, whose chunk never moves, and its delay plus loops, which are fixed
    // once it is nested.
    TweenData* nested = nullptr;
    double fullDuration = 0.0;
    bool isCallback() const { return tween.generation == 0; }
};

// What a tick reads and writes, kept small so the tick walks a compact array: the clock, the
// lifetime, the values and where they go. A transform property is written directly; any other
// goes through the setter among the extras. Everything else is in TweenExtras.
struct TweenData {
    double position = 0.0;  // since the (re)start, delay included; nested: last shown
    double duration = 0.0;  // one loop; a sequence's grows as items are placed
    double delay = 0.0;
    glm::vec4 startValue{0.f};
    glm::vec4 endValue{0.f};
    Ref<Object> target;              // what the tween animates; it dies with it
    Transform* transform = nullptr;  // the target, when a transform property is animated
    Ref<Object> link;                // an extra lifetime owner
    std::uint32_t generation = 1;
    std::uint32_t parent = kNoParent;
    int loops = 1;  // -1 forever
    TweenState state = TweenState::kFree;
    TweenValue kind = TweenValue::kFloat;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::kRestart;
    TransformChannel channel = TransformChannel::kCustom;
    std::int8_t axis = kWholeValue;
    bool isSequence = false;
    bool started = false;  // start values captured
    bool relative = false;
    bool unscaled = false;
    bool autoKill = true;
    bool hasTarget = false;
    bool hasLink = false;
    bool hasOnUpdate = false;
    bool reachedEnd = false;     // nested: finished within the current loop of its sequence
    bool listedPlaying = false;  // has an entry in the manager's playing list

    bool alive() const { return state != TweenState::kFree && state != TweenState::kKilled; }
    bool forever() const { return loops < 0; }
    // Delay plus every loop; infinite for endless loops. A zero-length tween ends at once,
    // whatever its loops.
    double fullDuration() const {
        if (duration <= 0.0) {
            return delay;
        }
        return forever() ? std::numeric_limits<double>::infinity() : delay + duration * loops;
    }
    bool targetGone() const { return (hasTarget && !target) || (hasLink && !link); }
};

// What starting, finishing and sequences need, apart from the tick's data.
struct TweenExtras {
    glm::vec4 argument{0.f};  // the end value, or the change when relative
    TweenGetter getter;
    TweenSetter setter;
    Action onUpdate;
    Action onComplete;
    Action onKill;

    // Sequences: the timeline sorted by start time (equal starts keep their order), the start of
    // the last placed item (where Join puts the next one) and the loop shown last.
    std::vector<SequenceItem> items;
    double lastPlaced = 0.0;
    std::int64_t shownLoop = 0;
    std::uint64_t serial = 0;  // place in the creation order
};

// The slot lookups every step of playback makes, inline for the tween code.
inline TweenData& TweenManager::At(std::uint32_t index) const {
    return chunks_[index / kChunkSize][index % kChunkSize];
}

inline TweenExtras& TweenManager::Extras(std::uint32_t index) const {
    return extraChunks_[index / kChunkSize][index % kChunkSize];
}

inline TweenData* TweenManager::Find(TweenId id) const {
    if (id.generation == 0 || id.index >= chunks_.size() * kChunkSize) {
        return nullptr;
    }
    TweenData& data = At(id.index);
    return data.generation == id.generation && data.alive() ? &data : nullptr;
}

// Where in its loops a tween is, inline for the tick.
inline TweenManager::LoopPoint TweenManager::LoopPointAt(const TweenData& data, double elapsed,
                                                         bool endOfLoop) {
    if (data.duration <= 0.0) {
        return {0, 1.0};
    }
    const double cycles = elapsed / data.duration;
    // Whole loops by truncation where that equals the floor (cheaper than std::floor here).
    const double loop = cycles >= 0.0 && cycles < 0x1p62
                            ? static_cast<double>(static_cast<std::int64_t>(cycles))
                            : std::floor(cycles);
    if (!data.forever() && loop >= data.loops) {
        return {data.loops - 1, 1.0};
    }
    const double fraction = cycles - loop;
    if (endOfLoop && fraction <= 0.0 && loop > 0.0) {
        return {static_cast<std::int64_t>(loop) - 1, 1.0};
    }
    return {static_cast<std::int64_t>(loop), fraction};
}

}  // namespace engine
