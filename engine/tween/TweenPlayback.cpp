// Playing one tween: advancing its clock, capturing its start value, showing its value at a
// time, finishing, completing and rewinding. Sequences share the clock and lifecycle here; their
// timeline is in SequencePlayback.cpp.

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/TransformChannels.h"
#include "engine/tween/TweenData.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

glm::quat ToQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}

glm::vec4 FromQuat(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// Euler angle targets take the short way round: each axis turns at most half a circle.
glm::vec4 ShortWayTo(const glm::vec4& from, const glm::vec4& to) {
    glm::vec4 result = to;
    for (int axis = 0; axis < 3; ++axis) {
        const float delta = std::remainder(to[axis] - from[axis], 360.f);
        result[axis] = from[axis] + delta;
    }
    return result;
}

float TurnDistance(const glm::vec4& from, const glm::vec4& to) {
    float sum = 0.f;
    for (int axis = 0; axis < 3; ++axis) {
        sum += std::abs(std::remainder(to[axis] - from[axis], 360.f));
    }
    return sum;
}

// Every rotation has two euler triples, (x, y, z) and (x + 180, 180 - y, z + 180); the one read
// back from a quaternion may be the far one, so start from whichever lies nearer the target.
glm::vec4 NearestEuler(const glm::vec4& euler, const glm::vec4& target) {
    const glm::vec4 twin(euler.x + 180.f, 180.f - euler.y, euler.z + 180.f, euler.w);
    return TurnDistance(twin, target) < TurnDistance(euler, target) ? twin : euler;
}

glm::vec4 Offset(TweenValue kind, const glm::vec4& base, const glm::vec4& by) {
    return kind == TweenValue::kQuaternion ? FromQuat(ToQuat(base) * ToQuat(by)) : base + by;
}

}  // namespace

// The tick's path for one top-level tween: advance the clock, show the value, run on-update,
// and finish at the end. Only Tick calls it, so it is inlined there.
inline void TweenManager::Advance(std::uint32_t index, TweenData& data, double dt) {
    const std::uint32_t generation = data.generation;
    const double full = data.fullDuration();
    data.position = std::min(data.position + dt, full);
    if (data.position < data.delay) {
        return;
    }
    if (data.isSequence) {
        if (!RenderSequence(index, data.position, true, false)) {
            return;
        }
    } else {
        ShowTween(index, data, data.position, false);
    }
    if (data.generation != generation) {
        return;
    }
    if (data.hasOnUpdate) {
        Extras(index).onUpdate();
        if (data.generation != generation) {
            return;
        }
    }
    if (data.position >= full && data.state == TweenState::kPlaying) {
        Finish(index, true);
    }
}

namespace {
// A frame time that is negative, infinite or not a number moves nothing.
double FrameStep(float seconds) {
    return seconds > 0.f && seconds <= std::numeric_limits<float>::max() ? seconds : 0.0;
}
}  // namespace

void TweenManager::Tick(const TimeState& time) {
    const BusyScope busy(*this);
    const double scaled = FrameStep(time.deltaTime);
    const double unscaled = FrameStep(time.unscaledDeltaTime);
    // Tweens made by this tick's callbacks come after every serial below this one.
    const std::uint64_t madeBefore = nextSerial_;
    std::size_t stopped = 0;
    ticking_ = true;
    for (std::size_t i = 0; i < playing_.size(); ++i) {
        const Entry& entry = playing_[i];  // only until a call may list a tween
        if (entry.serial >= madeBefore) {
            break;
        }
        TweenData& data = *entry.data;
        if (data.generation != entry.generation || data.state != TweenState::kPlaying ||
            data.parent != kNoParent) {
            ++stopped;
            continue;
        }
        const std::uint32_t index = entry.index;
        tickCursor_ = i;
        if (data.targetGone()) {
            KillSlot(index);
            ++stopped;
        } else {
            Advance(index, data, data.unscaled ? unscaled : scaled);
        }
        i = tickCursor_;
    }
    ticking_ = false;
    // Stopped entries cost the tick little, so they are swept out only once they are a good
    // part of the list.
    if (stopped * 4 > playing_.size()) {
        SweepPlaying();
    }
}

bool TweenManager::Render(std::uint32_t index, double position, bool callbacks, bool endOfLoop) {
    TweenData& data = At(index);
    if (data.isSequence) {
        return RenderSequence(index, position, callbacks, endOfLoop);
    }
    ShowTween(index, data, position, endOfLoop);
    return true;
}

inline void TweenManager::ShowTween(std::uint32_t index, TweenData& data, double position,
                                    bool endOfLoop) {
    if (position < data.delay) {
        if (data.started) {
            ApplyValue(index, data, {0, 0.0});
        }
        return;
    }
    if (!data.started) {
        Startup(index);
    }
    ApplyValue(index, data, LoopPointAt(data, position - data.delay, endOfLoop));
}

void TweenManager::Startup(std::uint32_t index) {
    TweenData& data = At(index);
    data.started = true;
    if (data.isSequence) {
        return;
    }
    const glm::vec4& argument = Extras(index).argument;
    data.startValue = ReadValue(index);
    if (data.relative) {
        data.endValue = Offset(data.kind, data.startValue, argument);
    } else if (data.kind == TweenValue::kEuler) {
        data.startValue = NearestEuler(data.startValue, argument);
        data.endValue = ShortWayTo(data.startValue, argument);
    } else {
        data.endValue = argument;
    }
}

glm::vec4 TweenManager::ReadValue(std::uint32_t index) const {
    const TweenData& data = At(index);
    if (data.channel == TransformChannel::kCustom) {
        return Extras(index).getter();
    }
    return ReadChannel(*data.transform, data.channel, data.axis);
}

void TweenManager::ApplyValue(std::uint32_t index, const TweenData& data, LoopPoint point) {
    const bool backwards = data.loopType == LoopType::kYoyo && point.loop % 2 == 1;
    const float progress =
        Evaluate(data.ease, static_cast<float>(backwards ? 1.0 - point.fraction : point.fraction));
    glm::vec4 value;
    if (data.kind == TweenValue::kQuaternion) {
        value = FromQuat(glm::slerp(ToQuat(data.startValue), ToQuat(data.endValue), progress));
    } else {
        glm::vec4 from = data.startValue;
        glm::vec4 to = data.endValue;
        if (data.loopType == LoopType::kIncremental && point.loop > 0) {
            const glm::vec4 offset = (to - from) * static_cast<float>(point.loop);
            from += offset;
            to += offset;
        }
        value = glm::mix(from, to, progress);  // exact at both ends
    }
    if (data.channel == TransformChannel::kCustom) {
        Extras(index).setter(value);
    } else {
        WriteChannel(*data.transform, data.channel, data.axis, value);
    }
}

void TweenManager::From(TweenId id) {
    TweenData* data = Find(id);
    if (!data || data->isSequence) {
        return;
    }
    if (data->started || data->parent != kNoParent) {
        spdlog::warn("From ignored: the tween has already started or is in a sequence");
        return;
    }
    if (data->targetGone()) {
        return;
    }
    const glm::vec4& argument = Extras(id.index).argument;
    const glm::vec4 current = ReadValue(id.index);
    data->startValue = data->relative ? Offset(data->kind, current, argument) : argument;
    data->endValue = data->kind == TweenValue::kEuler
                         ? ShortWayTo(data->startValue, NearestEuler(current, data->startValue))
                         : current;
    data->started = true;
    ApplyValue(id.index, *data, {0, 0.0});
}

void TweenManager::Finish(std::uint32_t index, bool withCallbacks) {
    TweenData& data = At(index);
    const std::uint32_t generation = data.generation;
    data.state = TweenState::kCompleted;
    if (const Action& onComplete = Extras(index).onComplete; withCallbacks && onComplete) {
        onComplete();
        if (data.generation != generation) {
            return;
        }
    }
    // A callback may have restarted it.
    if (data.state == TweenState::kCompleted && data.autoKill) {
        KillSlot(index);
    }
}

void TweenManager::CompleteSlot(std::uint32_t index, bool withCallbacks) {
    TweenData& data = At(index);
    if (!data.alive() || data.state == TweenState::kCompleted) {
        return;
    }
    if (data.targetGone()) {
        KillSlot(index);
        return;
    }
    const std::uint32_t generation = data.generation;
    if (data.forever() && data.duration > 0.0) {
        const double elapsed = std::max(data.position - data.delay, 0.0);
        data.position = data.delay + (std::floor(elapsed / data.duration) + 1.0) * data.duration;
    } else {
        data.position = data.fullDuration();
    }
    if (!Render(index, data.position, withCallbacks, true) || data.generation != generation) {
        return;
    }
    if (withCallbacks && data.hasOnUpdate) {
        Extras(index).onUpdate();
        if (data.generation != generation) {
            return;
        }
    }
    Finish(index, withCallbacks);
}

void TweenManager::Rewind(std::uint32_t index) {
    TweenData& data = At(index);
    data.position = 0.0;
    data.reachedEnd = false;
    if (!data.started || data.targetGone()) {
        return;
    }
    if (!data.isSequence) {
        ApplyValue(index, data, {0, 0.0});
        return;
    }
    // Latest first, so the earliest tween of a property leaves its start value in place.
    TweenExtras& extras = Extras(index);
    for (auto it = extras.items.rbegin(); it != extras.items.rend(); ++it) {
        it->fired = false;
        if (!it->isCallback() && Find(it->tween)) {
            Rewind(it->tween.index);
        }
    }
    extras.shownLoop = 0;
}

}  // namespace engine
