/*
 * Hands out, controls and retires the slots that hold tweens and sequences. A slot goes from the
 * free list through creation and registration into two lists sorted by serial, one of live
 * top-level tweens and one of those the tick walks. Killing only marks the slot and raises its
 * generation, which invalidates ids and list entries at once. The slot returns to the free list
 * when the outermost busy scope closes, so callbacks can kill the tween they run from. Code that
 * calls into callbacks therefore holds a busy scope and looks the id up again afterwards.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/tween/TweenData.h"

namespace engine {

// Both are defined here because destroying the chunk arrays needs the complete slot types, which
// the header only forward-declares.
TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenManager::BusyScope::~BusyScope() {
    // Scopes nest, as when a callback kills another tween during a tick, so only the outermost one
    // releases slots.
    if (--manager_.busy_ == 0) {
        manager_.Flush();
    }
}

// --- storage -------------------------------------------------------------------------------

std::uint32_t TweenManager::Allocate() {
    if (free_.empty()) {
        const auto base = static_cast<std::uint32_t>(chunks_.size() * kChunkSize);
        chunks_.push_back(std::make_unique<TweenData[]>(kChunkSize));
        extraChunks_.push_back(std::make_unique<TweenExtras[]>(kChunkSize));
        free_.reserve(free_.size() + kChunkSize);
        // The creation order never holds more than every slot plus the stale entries a sweep
        // tolerates, so it only grows here, with the slots.
        const std::size_t slots = chunks_.size() * kChunkSize;
        // Below the sweep threshold there is at most one stale entry to three others, hence the
        // third: the first chunk reserves 256 + 85 + 32 = 373.
        order_.reserve(slots + slots / 3 + kStaleBeforeSweep);
        playing_.reserve(slots);
        // Pushed highest first, so that popping from the back hands out the chunk's lowest index
        // first.
        for (std::uint32_t i = kChunkSize; i > 0; --i) {
            free_.push_back(base + i - 1);
        }
    }
    const std::uint32_t index = free_.back();
    free_.pop_back();
    ++alive_;
    return index;
}

void TweenManager::Release(std::uint32_t index) {
    TweenExtras& extras = Extras(index);
    if (extras.items.capacity() > 0) {
        // Kept with its capacity for the next sequence.
        extras.items.clear();
        spareTimelines_.push_back(std::move(extras.items));
    }
    extras = TweenExtras();
    TweenData& data = At(index);
    // The generation outlives the reset; if it started over, an old id could match the slot's next
    // tween.
    const std::uint32_t generation = data.generation;
    data = TweenData();
    data.generation = generation;
    free_.push_back(index);
}

void TweenManager::Flush() {
    for (const std::uint32_t index : doomed_) {
        Release(index);
    }
    doomed_.clear();
    // Both conditions must hold: 33 stale entries are enough in a list of 100 (132 > 100), but a
    // list of 200 needs 51.
    if (staleEntries_ > kStaleBeforeSweep && staleEntries_ * 4 > order_.size()) {
        std::erase_if(order_, [](const Entry& entry) {
            const TweenData& data = *entry.data;
            return data.generation != entry.generation || !data.alive() || data.parent != kNoParent;
        });
        staleEntries_ = 0;
    }
}

TweenId TweenManager::Register(std::uint32_t index) {
    TweenData& data = At(index);
    data.state = TweenState::kPlaying;
    // Serials only grow, so appending keeps both lists sorted, which the binary search in
    // ListPlaying relies on.
    const std::uint64_t serial = nextSerial_++;
    Extras(index).serial = serial;
    data.listedPlaying = true;
    order_.push_back({&data, index, data.generation, serial});
    playing_.push_back(order_.back());
    return {index, data.generation};
}

// A paused tween keeps its entry until a sweep, so resuming it early needs no insertion and cannot
// list it twice.
void TweenManager::ListPlaying(std::uint32_t index, TweenData& data) {
    if (data.listedPlaying) {
        return;  // its entry is still in place
    }
    data.listedPlaying = true;
    const std::uint64_t serial = Extras(index).serial;
    // Finds the first entry with a later serial: among 3, 7 and 9, serial 5 goes in at position 1.
    const auto at = std::upper_bound(
        playing_.begin(), playing_.end(), serial,
        [](std::uint64_t serial, const Entry& entry) { return serial < entry.serial; });
    const auto position = static_cast<std::size_t>(at - playing_.begin());
    playing_.insert(at, {&data, index, data.generation, serial});
    // Inserting at position 1 while the tick is at 2 moves the current tween to 3. Tick reads the
    // cursor back after each tween, so without this step it would advance the same one twice.
    if (ticking_ && position <= tickCursor_) {
        ++tickCursor_;  // an earlier tween: the tick stays on the one it is at
    }
}

void TweenManager::SweepPlaying() {
    std::erase_if(playing_, [](const Entry& entry) {
        TweenData& data = *entry.data;
        if (data.generation != entry.generation) {
            return true;  // killed: the slot's flag belongs to its next tween
        }
        if (data.state == TweenState::kPlaying && data.parent == kNoParent) {
            return false;
        }
        // Clearing the flag is what lets ListPlaying insert the tween again; left set, a resumed
        // tween would never be ticked.
        data.listedPlaying = false;
        return true;
    });
}

// --- creation ------------------------------------------------------------------------------

TweenId TweenManager::CreateTween(Ref<Object> target, TweenValue kind, TweenGetter getter,
                                  TweenSetter setter, const glm::vec4& to, float duration) {
    if (!target || !getter || !setter) {
        spdlog::error("tween refused: {}", !target ? "its target is missing or destroyed"
                                                   : "it has no getter or setter");
        return {};
    }
    // The negated comparison also catches a NaN, which compares false with everything; infinity
    // needs its own test.
    if (!(duration >= 0.f) || std::isinf(duration)) {
        spdlog::error("tween duration {} is not a finite time; the tween ends at once", duration);
        duration = 0.f;
    }
    const std::uint32_t index = Allocate();
    TweenData& data = At(index);
    data.kind = kind;
    data.target = target;
    data.hasTarget = true;
    data.duration = duration;
    TweenExtras& extras = Extras(index);
    extras.getter = std::move(getter);
    extras.setter = std::move(setter);
    // Kept as given; whether it becomes the end value, an offset or a start value is settled at
    // startup or by From.
    extras.argument = to;
    return Register(index);
}

TweenId TweenManager::CreateTransformTween(Transform& target, TransformChannel channel,
                                           std::int8_t axis, const glm::vec4& to, float duration) {
    if (!target.IsAlive() || channel == TransformChannel::kCustom) {
        spdlog::error("tween refused: {}", !target.IsAlive() ? "its target is destroyed"
                                                             : "it names no transform property");
        return {};
    }
    if (!(duration >= 0.f) || std::isinf(duration)) {
        spdlog::error("tween duration {} is not a finite time; the tween ends at once", duration);
        duration = 0.f;
    }
    const bool rotation =
        channel == TransformChannel::kRotation || channel == TransformChannel::kLocalRotation;
    const bool euler =
        channel == TransformChannel::kEuler || channel == TransformChannel::kLocalEuler;
    const std::uint32_t index = Allocate();
    TweenData& data = At(index);
    // Rotation is tested first because it ignores the axis. A single euler axis is a plain float
    // and so does not take the short way: from 10 to 350 it turns 340 degrees, where the
    // whole-vector kind turns back by 20.
    data.kind = rotation              ? TweenValue::kQuaternion
                : axis != kWholeValue ? TweenValue::kFloat
                : euler               ? TweenValue::kEuler
                                      : TweenValue::kVector3;
    data.target = Ref<Object>(target);
    data.transform = &target;
    data.channel = channel;
    data.axis = rotation ? kWholeValue : axis;
    data.hasTarget = true;
    data.duration = duration;
    Extras(index).argument = to;
    return Register(index);
}

TweenId TweenManager::CreateSequence(Object* owner) {
    const std::uint32_t index = Allocate();
    TweenData& data = At(index);
    data.isSequence = true;
    data.ease = Ease::Linear;
    // Reuses a timeline emptied by Release, whose capacity saves the new sequence from allocating.
    if (!spareTimelines_.empty()) {
        Extras(index).items = std::move(spareTimelines_.back());
        spareTimelines_.pop_back();
    }
    if (owner) {
        data.target = Ref<Object>(owner);
        data.hasTarget = true;
    }
    return Register(index);
}

// --- control -------------------------------------------------------------------------------

namespace {

// Returns true when the caller must stop. The bulk operations test the parent themselves, so
// passing over nested tweens logs nothing.
bool RefuseNested(const TweenData& data, const char* operation) {
    if (data.parent != kNoParent) {
        spdlog::warn("{} ignored: the tween is part of a sequence, which controls it", operation);
        return true;
    }
    return false;
}

}  // namespace

void TweenManager::Play(TweenId id) {
    TweenData* data = Find(id);
    // Only a paused tween resumes; a completed one needs Restart.
    if (data && !RefuseNested(*data, "Play") && data->state == TweenState::kPaused) {
        data->state = TweenState::kPlaying;
        ListPlaying(id.index, *data);
    }
}

void TweenManager::Pause(TweenId id) {
    TweenData* data = Find(id);
    if (data && !RefuseNested(*data, "Pause") && data->state == TweenState::kPlaying) {
        // The playing entry stays behind; the tick skips it until a sweep removes it.
        data->state = TweenState::kPaused;
    }
}

void TweenManager::Restart(TweenId id) {
    TweenData* data = Find(id);
    if (!data || RefuseNested(*data, "Restart")) {
        return;
    }
    // Rewinding runs setters, which may kill this tween. The scope keeps the slot from being
    // reused, so the pointer stays usable once the second lookup succeeds.
    const BusyScope busy(*this);
    Rewind(id.index);
    if (Find(id)) {
        data->position = 0.0;
        data->state = TweenState::kPlaying;
        ListPlaying(id.index, *data);
    }
}

void TweenManager::Complete(TweenId id, bool withCallbacks) {
    TweenData* data = Find(id);
    if (data && !RefuseNested(*data, "Complete")) {
        const BusyScope busy(*this);
        CompleteSlot(id.index, withCallbacks);
    }
}

void TweenManager::Kill(TweenId id, bool complete) {
    TweenData* data = Find(id);
    if (!data || RefuseNested(*data, "Kill")) {
        return;
    }
    const BusyScope busy(*this);
    if (complete) {
        CompleteSlot(id.index, true);
    }
    // Completing usually kills an auto-kill tween already. One without auto-kill, or one restarted
    // by its callback, is still alive here.
    if (Find(id)) {
        KillSlot(id.index);
    }
}

// --- bulk ----------------------------------------------------------------------------------

void TweenManager::KillAll(bool complete) {
    const BusyScope busy(*this);
    // The count is taken once, so tweens created by callbacks are left alone. The outer scope also
    // postpones the sweep, which would otherwise shift entries under the index.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, since a callback that creates a tween may reallocate the list.
        const Entry entry = order_[i];
        const TweenId id{entry.index, entry.generation};
        if (const TweenData* data = Find(id); data && data->parent == kNoParent) {
            Kill(id, complete);
        }
    }
}

void TweenManager::CompleteAll(bool withCallbacks) {
    const BusyScope busy(*this);
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry entry = order_[i];
        const TweenData* data = Find({entry.index, entry.generation});
        // The state is tested when the entry is reached, so a tween paused by an earlier callback
        // is left as it is.
        if (data && data->parent == kNoParent && data->state == TweenState::kPlaying) {
            CompleteSlot(entry.index, withCallbacks);
        }
    }
}

int TweenManager::Kill(const Object& target, bool complete) {
    const BusyScope busy(*this);
    int killed = 0;
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry entry = order_[i];
        const TweenId id{entry.index, entry.generation};
        const TweenData* data = Find(id);
        // A tween whose target and link are both this object is counted once.
        if (data && data->parent == kNoParent &&
            (data->target.Get() == &target || data->link.Get() == &target)) {
            Kill(id, complete);
            ++killed;
        }
    }
    return killed;
}

std::size_t TweenManager::playingCount() const {
    // Walks the whole creation list on each call, skipping entries whose id no longer matches.
    return static_cast<std::size_t>(std::count_if(order_.begin(), order_.end(), [this](Entry e) {
        const TweenData* data = Find({e.index, e.generation});
        return data && data->parent == kNoParent && data->state == TweenState::kPlaying;
    }));
}

// --- lifetime ------------------------------------------------------------------------------

void TweenManager::KillSlot(std::uint32_t index) {
    TweenData& data = At(index);
    if (!data.alive()) {
        return;
    }
    const BusyScope busy(*this);
    // State and generation change before any callback runs, so a callback that kills this tween
    // again finds nothing, and a direct second call returns at the check above.
    data.state = TweenState::kKilled;
    ++data.generation;
    --alive_;
    if (data.parent == kNoParent) {
        ++staleEntries_;
    }
    doomed_.push_back(index);
    // The timeline cannot change once a sequence has items in play, so walking it is safe.
    const TweenExtras& extras = Extras(index);
    // Children die before the sequence's own callback runs; those already dead fail the lookup.
    for (const SequenceItem& item : extras.items) {
        if (!item.isCallback() && Find(item.tween)) {
            KillSlot(item.tween.index);
        }
    }
    if (extras.onKill) {
        // The callback runs from the slot's own extras, which Release resets, so the slot must
        // stay doomed until the scope closes.
        extras.onKill();
    }
}

}  // namespace engine
