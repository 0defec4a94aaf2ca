#pragma once

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

// Position, rotation and scale relative to the parent, with the world matrix cached and marked
// dirty down the hierarchy when anything above changes.
class Transform final : public Component {
public:
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // Inline: read for every collider and every moving object each step.
    glm::vec3 position() const { return glm::vec3(localToWorldMatrix()[3]); }
    glm::quat rotation() const {
        localToWorldMatrix();
        return worldRotation_;
    }
    glm::vec3 eulerAngles() const;  // degrees
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetEulerAngles(const glm::vec3& degrees);
    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});

    const glm::mat4& localToWorldMatrix() const {
        if (worldDirty_) {
            RefreshWorld();
        }
        return world_;
    }
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

    Transform* parent() const { return parent_; }
    // Reparents; with worldPositionStays the world pose is kept. A null parent makes a root of the
    // object's scene. Cycles are refused.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;
    // Child by path "a/b/c" (names of direct children at each step); null when absent.
    Transform* Find(std::string_view path) const;
    Transform& root();

    // Moves on every change of this transform or one above it made since its world matrix was
    // last read (changes while it is unread move it once); lets caches that read the pose when
    // it moves (physics, render) skip untouched objects.
    unsigned version() const { return version_; }
    // Moves, when the world matrix is read, if its rotation and scale columns or the world
    // rotation came out different from the previous read: while it stays, a consumer that saw
    // the same value knows the object has only been moved (by itself or by a parent).
    unsigned turnVersion() const { return turnVersion_; }

private:
    friend class Runtime;

    void MarkDirty();
    // Marks the clean transforms below this one dirty, moving their versions.
    void MarkCleanChildren();
    void RefreshWorld() const;
    void RefreshRotation() const;
    void MarkChildren(bool Transform::*flag) const;

    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // World pose caches, refreshed together when read after a change: the matrix, the rotation
    // (the product of the rotations down from the root) and, on demand, the inverse matrix.
    // The local matrix without its translation: rotation and scale, rebuilt when they change.
    mutable glm::mat4 localLinear_{1.f};
    // The parent's world matrix times the local matrix, without the parent's translation's
    // share: the part of the product that stays while only the parent (or one above it) moves.
    // Adding that share back is the product's last step, so the sum is exact to the bit.
    mutable glm::mat4 parentPart_{1.f};
    mutable glm::mat4 world_{1.f};
    mutable glm::mat4 worldInverse_{1.f};
    mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable bool localLinearDirty_ = true;
    // Signs of the parent's translation the rotation and scale columns were last added with.
    mutable unsigned shiftSigns_ = 0;
    // The local rotation or scale, or the parent's rotation and scale columns, changed since
    // parentPart_; or only the local position did.
    mutable bool linearPartDirty_ = true;
    mutable bool positionPartDirty_ = true;
    // The local rotation or the parent's world rotation changed since worldRotation_.
    mutable bool rotationDirty_ = true;
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
    // How many children are clean (their world matrix read since they were last marked). Never
    // fewer than there are: a child destroyed while clean may stay counted, which costs only a
    // longer walk.
    mutable unsigned cleanChildren_ = 0;
    unsigned version_ = 0;
    mutable unsigned turnVersion_ = 0;
};

}  // namespace engine
