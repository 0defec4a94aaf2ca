/*
 * Turns the calls of the sequence builder into timeline edits on the tween manager. Each method
 * does nothing if the sequence has no data, works out the start time where the caller gives none,
 * and returns the same handle so that calls can be chained. Tweens must come from the sequence's
 * own manager, because their ids are passed on to it.
 */
#include "engine/tween/Sequence.h"

#include <spdlog/spdlog.h>

#include "engine/tween/TweenData.h"

namespace engine {

namespace {

bool SameManager(const TweenManager* manager, const TweenBase& tween) {
    if (tween.manager() != manager) {
        spdlog::error("sequence: the tween belongs to {}",
                      tween.manager() ? "another manager" : "no manager");
        return false;
    }
    return true;
}

}  // namespace

Sequence Sequence::Append(const TweenBase& tween) const {
    if (const TweenData* d = data(); d && SameManager(manager_, tween)) {
        // The duration is read before the insert extends it: a 1 s tween appended to a 2 s
        // sequence starts at 2 and moves the end to 3.
        manager_->Insert(id_, d->duration, tween.id());
    }
    return *this;
}

Sequence Sequence::Join(const TweenBase& tween) const {
    if (data() && SameManager(manager_, tween)) {
        manager_->Insert(id_, manager_->Extras(id_.index).lastPlaced, tween.id());
    }
    return *this;
}

Sequence Sequence::Insert(float time, const TweenBase& tween) const {
    if (data() && SameManager(manager_, tween)) {
        manager_->Insert(id_, time, tween.id());
    }
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (data()) {
        manager_->AddInterval(id_, seconds, false);
    }
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    if (data()) {
        manager_->AddInterval(id_, seconds, true);
    }
    return *this;
}

Sequence Sequence::AppendCallback(Action callback) const {
    if (const TweenData* d = data()) {
        // The callback sits exactly at the current end and adds no length.
        manager_->InsertCallback(id_, d->duration, std::move(callback));
    }
    return *this;
}

Sequence Sequence::InsertCallback(float time, Action callback) const {
    if (data()) {
        manager_->InsertCallback(id_, time, std::move(callback));
    }
    return *this;
}

}  // namespace engine
