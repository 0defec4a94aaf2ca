#pragma once

#include "engine/core/Component.h"

namespace engine {

// What the canvas groups above an object (and on it) allow, combined.
struct GroupState {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // This state inside a group (alpha multiplies; the flags must all allow).
    GroupState Inside(float groupAlpha, bool groupInteractable, bool groupBlocks) const {
        return {alpha * groupAlpha, interactable && groupInteractable,
                blocksRaycasts && groupBlocks};
    }
};

// Fades and gates a whole subtree: alpha multiplies into every graphic below; a non-interactable
// group disables the selectables below; a group that does not block raycasts lets the pointer
// through its graphics. As in the familiar toolkits, alpha alone does not stop the pointer: an
// invisible group still blocks until blocksRaycasts is cleared. A group with ignoreParentGroups
// is not affected by the groups above it. A disabled group has no effect.
class CanvasGroup final : public Component {
public:
    float alpha() const { return alpha_; }
    // Clamped to 0..1; a value that is not a number is refused with a logged error.
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { Change(interactable_, interactable); }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { Change(blocksRaycasts_, blocks); }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { Change(ignoreParentGroups_, ignore); }

    // Moves whenever any group is made, switched on or off, changed or destroyed: what a
    // remembered ResolveGroupState is checked against.
    static unsigned changes() { return changes_; }

    void Awake() override { ++changes_; }
    void OnEnable() override { ++changes_; }
    void OnDisable() override { ++changes_; }
    void OnDestroy() override { ++changes_; }

private:
    template <class T>
    static void Change(T& field, T value) {
        if (field != value) {
            field = value;
            ++changes_;
        }
    }

    static inline unsigned changes_ = 0;
    float alpha_ = 1.f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// The combined state of the enabled groups on the object and above it.
GroupState ResolveGroupState(const GameObject& object);

}  // namespace engine
