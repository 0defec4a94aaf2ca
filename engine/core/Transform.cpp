#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(r);
    localLinearDirty_ = true;
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    localLinearDirty_ = true;
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation_));
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(glm::quat(glm::radians(degrees)));
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        // Translation * rotation * scale, composed directly. Rotation and scale are kept from
        // the last time they changed: below a moving parent only the product is new.
        if (localLinearDirty_) {
            localLinear_ = glm::mat4_cast(localRotation_);
            localLinear_[0] *= localScale_.x;
            localLinear_[1] *= localScale_.y;
            localLinear_[2] *= localScale_.z;
            localLinearDirty_ = false;
        }
        glm::mat4 local = localLinear_;
        local[3] = glm::vec4(localPosition_, 1.f);
        if (parent_) {
            world_ = parent_->localToWorldMatrix() * local;
            worldRotation_ = parent_->worldRotation_ * localRotation_;
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        worldDirty_ = false;
        inverseDirty_ = true;
    }
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    localToWorldMatrix();
    if (inverseDirty_) {
        worldInverse_ = glm::inverse(world_);
        inverseDirty_ = false;
    }
    return worldInverse_;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

glm::quat Transform::rotation() const {
    localToWorldMatrix();
    return worldRotation_;
}

glm::vec3 Transform::eulerAngles() const {
    return glm::degrees(glm::eulerAngles(rotation()));
}

glm::vec3 Transform::lossyScale() const {
    const glm::mat4& m = localToWorldMatrix();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
            glm::length(glm::vec3(m[2]))};
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.f)) : p);
}

void Transform::SetRotation(const glm::quat& r) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(glm::quat(glm::radians(degrees)));
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldPoint - position();
    if (glm::length(direction) < 1e-6f) {
        return;
    }
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.f));
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return true;
    }
    if (parent && parent->IsChildOf(*this)) {
        return false;
    }
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    GameObject& object = gameObject();
    Runtime& runtime = object.runtime();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else if (object.scene_) {
        auto& roots = object.scene_->roots_;
        roots.erase(std::find(roots.begin(), roots.end(), &object));
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (object.scene_ != parent->gameObject().scene_) {
            runtime.MoveToScene(object, *parent->gameObject().scene_);
        }
    } else {
        object.scene_->roots_.push_back(&object);
    }

    if (worldPositionStays) {
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        localScale_ = worldScale / parentScale;
        localLinearDirty_ = true;
        SetRotation(worldRotation);
        SetPosition(worldPosition);
    }
    MarkDirty();
    runtime.Activate(object);
    return true;
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)]
                                              : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        const auto& roots = gameObject().scene()->roots();
        return static_cast<int>(std::find(roots.begin(), roots.end(), &gameObject()) -
                                roots.begin());
    }
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        return;
    }
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    const auto clamped =
        static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(clamped), this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(1u << 30));
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->gameObject().name() == name && !child->gameObject().isDestroying()) {
                next = child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return *t;
}

void Transform::MarkDirty() {
    ++version_;
    worldDirty_ = true;
    // Below a dirty transform everything is dirty already (reading a world matrix reads its
    // parent's first), so a moving root with a large, unread subtree costs little. A consumer of
    // version() always reads the world matrix when the version moves, so a dirty transform's
    // version is still newer than what any consumer has seen.
    for (Transform* child : children_) {
        if (!child->worldDirty_) {
            child->MarkDirty();
        }
    }
}

}  // namespace engine
