#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/InplaceFunction.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Transform;
struct SequenceItem;
struct TweenData;
struct TweenExtras;

// Owns every tween and sequence of a runtime in pooled storage (a killed tween's slot is reused,
// so a warm manager does not allocate per frame) and plays them once per frame.
//
// Game code works through the handles (Tween.h, Sequence.h) and the creators (TweenCreators.h).
// A tween animates one property of a target object through a getter and a setter and dies with
// that object. Callbacks may create, restart, complete and kill tweens, their own included.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // A playing tween from the property's value at its start to `to` over `duration` seconds.
    // A null or dead target gives no tween (logged); the creators wrap this.
    TweenId CreateTween(Ref<Object> target, TweenValue kind, TweenGetter getter, TweenSetter setter,
                        const glm::vec4& to, float duration);
    // The same for a transform property, written directly rather than through a getter and a
    // setter; `axis` picks one axis of a vector channel, or kWholeValue for all of it.
    TweenId CreateTransformTween(Transform& target, TransformChannel channel, std::int8_t axis,
                                 const glm::vec4& to, float duration);
    // An empty playing sequence; with an owner it dies with that object.
    TweenId CreateSequence(Object* owner);

    // Advances every playing top-level tween, in creation order, by the scaled or unscaled frame
    // time. Tweens created by its callbacks start moving on the next tick.
    void Tick(const TimeState& time);

    // Every top-level tween; with `complete` each first jumps to its end with its callbacks.
    void KillAll(bool complete = false);
    // Jumps every playing top-level tween to its end (endless loops: the end of the current
    // loop). Without callbacks, neither on-update, sequence callbacks nor on-complete run; a
    // scene reload uses that. Paused and finished tweens are left as they are.
    void CompleteAll(bool withCallbacks = false);
    // Kills the top-level tweens whose target or link is `target`; returns how many.
    int Kill(const Object& target, bool complete = false);

    // Live tweens and sequences, nested ones included.
    std::size_t aliveCount() const { return alive_; }
    // Top-level tweens that are playing.
    std::size_t playingCount() const;

private:
    friend class TweenBase;
    template <class Self>
    friend class TweenControls;
    friend class Tween;
    friend class Sequence;

    // The slot's tick data is found through the pointer; chunks never move.
    struct Entry {
        TweenData* data;
        std::uint32_t index;
        std::uint32_t generation;
        std::uint64_t serial;
    };
    struct LoopPoint {
        std::int64_t loop;
        double fraction;
    };
    // Holds off reusing killed slots while callbacks may still be running from them.
    class BusyScope {
    public:
        explicit BusyScope(TweenManager& manager) : manager_(manager) { ++manager_.busy_; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        TweenManager& manager_;
    };

    // Storage.
    TweenData& At(std::uint32_t index) const;
    TweenExtras& Extras(std::uint32_t index) const;
    TweenData* Find(TweenId id) const;
    std::uint32_t Allocate();
    void Release(std::uint32_t index);
    void Flush();
    TweenId Register(std::uint32_t index);
    // Lists a top-level tween that plays again in its place in the creation order.
    void ListPlaying(std::uint32_t index, TweenData& data);
    // Drops the entries of tweens that no longer play from the playing list.
    void SweepPlaying();

    // Control, through the handles.
    void Play(TweenId id);
    void Pause(TweenId id);
    void Restart(TweenId id);
    void Complete(TweenId id, bool withCallbacks);
    void Kill(TweenId id, bool complete);
    void From(TweenId id);
    bool Insert(TweenId sequence, double at, TweenId child);
    bool InsertCallback(TweenId sequence, double at, Action callback);
    bool AddInterval(TweenId sequence, double seconds, bool prepend);

    // Playback (TweenPlayback.cpp, SequencePlayback.cpp). The bool results are false when the
    // tween died on the way.
    // Advance and ShowTween are inline, defined and used only in TweenPlayback.cpp.
    inline void Advance(std::uint32_t index, TweenData& data, double dt);  // finite dt >= 0
    bool Render(std::uint32_t index, double position, bool callbacks, bool endOfLoop);
    inline void ShowTween(std::uint32_t index, TweenData& data, double position, bool endOfLoop);
    bool RenderSequence(std::uint32_t index, double position, bool callbacks, bool endOfLoop);
    bool ShowSequenceAt(std::uint32_t index, double local, bool callbacks);
    void EnterLoop(std::uint32_t index, std::int64_t loop);
    // Reading and writing the animated property. The callers have just checked that the
    // target lives (nothing runs between that check and these), so a transform target is used
    // through the pointer resolved when the tween was made.
    void Startup(std::uint32_t index);
    glm::vec4 ReadValue(std::uint32_t index) const;
    void ApplyValue(std::uint32_t index, const TweenData& data, LoopPoint point);
    static LoopPoint LoopPointAt(const TweenData& data, double elapsed, bool endOfLoop);
    void Rewind(std::uint32_t index);
    void CompleteSlot(std::uint32_t index, bool withCallbacks);
    void Finish(std::uint32_t index, bool withCallbacks);
    void KillSlot(std::uint32_t index);
    TweenData* Sequenceable(TweenId sequence);

    // Slots in chunks that never move, so a callback creating tweens leaves references valid;
    // a slot's tick data and its extras sit at the same index of two chunk lists.
    static constexpr std::size_t kChunkSize = 256;
    std::vector<std::unique_ptr<TweenData[]>> chunks_;
    std::vector<std::unique_ptr<TweenExtras[]>> extraChunks_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> doomed_;                      // killed while busy, released by Flush
    std::vector<std::vector<SequenceItem>> spareTimelines_;  // emptied, capacity kept
    // Top-level tweens in creation order. Entries of killed or nested tweens are skipped and
    // swept out once they are a good part of the list.
    std::vector<Entry> order_;
    static constexpr std::size_t kStaleBeforeSweep = 32;
    std::size_t staleEntries_ = 0;
    // The top-level tweens that play, in creation order: what a tick walks, so that paused and
    // finished tweens cost it nothing. Entries of tweens that stopped are skipped and swept out
    // after the tick; one that plays again is put back in its place.
    std::vector<Entry> playing_;
    std::uint64_t nextSerial_ = 0;
    std::size_t tickCursor_ = 0;  // the playing entry the tick is at
    bool ticking_ = false;
    std::size_t alive_ = 0;
    int busy_ = 0;
};

}  // namespace engine
