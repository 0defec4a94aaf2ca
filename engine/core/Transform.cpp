#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    positionPartDirty_ = true;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(r);
    localLinearDirty_ = true;
    linearPartDirty_ = true;
    rotationDirty_ = true;
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    localLinearDirty_ = true;
    linearPartDirty_ = true;
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation_));
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(glm::quat(glm::radians(degrees)));
}

namespace {

// Bit i holds the sign of v[i]; kNotFinite is set when any lane may be infinite or NaN. A finite
// lane times a signed zero is a zero with the xor of both signs, so while this stays (and is
// finite) so do the products of the translation with the local matrix's bottom row.
constexpr unsigned kNotFinite = 1u << 4;

unsigned SignsOf(const glm::vec4& v) {
    std::uint32_t bits[4];
    std::memcpy(bits, &v, sizeof(bits));
    const unsigned signs =
        (bits[0] >> 31) | (bits[1] >> 31) << 1 | (bits[2] >> 31) << 2 | (bits[3] >> 31) << 3;
    // A sum of finite lanes that overflows only sends the caller down its slow path.
    return std::isfinite(v.x + v.y + v.z + v.w) ? signs : signs | kNotFinite;
}

// Replaces the rotation and scale columns; true when they differ from what they were.
bool StoreLinearColumns(glm::mat4& world, const glm::vec4& c0, const glm::vec4& c1,
                        const glm::vec4& c2) {
    const glm::vec4 columns[3] = {c0, c1, c2};
    if (std::memcmp(&world[0], columns, sizeof(columns)) == 0) {
        return false;
    }
    world[0] = c0;
    world[1] = c1;
    world[2] = c2;
    return true;
}

}  // namespace

void Transform::RefreshWorld() const {
    // Translation * rotation * scale, composed directly. Rotation and scale are kept from the
    // last time they changed.
    if (localLinearDirty_) {
        localLinear_ = glm::mat4_cast(localRotation_);
        localLinear_[0] *= localScale_.x;
        localLinear_[1] *= localScale_.y;
        localLinear_[2] *= localScale_.z;
        localLinearDirty_ = false;
    }
    bool turned = false;
    if (!parent_) {
        if (linearPartDirty_) {
            turned = StoreLinearColumns(world_, localLinear_[0], localLinear_[1], localLinear_[2]);
        }
        world_[3] = glm::vec4(localPosition_, 1.f);
    } else {
        const glm::mat4& above = parent_->localToWorldMatrix();
        // Each column of the product is above[0] * l.x + above[1] * l.y + above[2] * l.z +
        // above[3] * l.w, summed left to right. Below a parent that has only moved, the first
        // three terms stay, and only the last is added again.
        if (linearPartDirty_) {
            for (int column = 0; column < 3; ++column) {
                const glm::vec4& l = localLinear_[column];
                parentPart_[column] = above[0] * l.x + above[1] * l.y + above[2] * l.z;
            }
        }
        if (linearPartDirty_ || positionPartDirty_) {
            parentPart_[3] = above[0] * localPosition_.x + above[1] * localPosition_.y +
                             above[2] * localPosition_.z;
        }
        const glm::vec4& shift = above[3];
        // The rotation and scale columns add the translation times a zero: only a change of
        // the translation's signs (a move across an axis) can change them, by a zero's sign.
        const unsigned shiftSigns = SignsOf(shift);
        if (linearPartDirty_ || shiftSigns != shiftSigns_ || (shiftSigns & kNotFinite) != 0) {
            turned = StoreLinearColumns(world_, parentPart_[0] + shift * localLinear_[0].w,
                                        parentPart_[1] + shift * localLinear_[1].w,
                                        parentPart_[2] + shift * localLinear_[2].w);
            shiftSigns_ = shiftSigns;
        }
        world_[3] = parentPart_[3] + shift * 1.f;
    }
    linearPartDirty_ = false;
    positionPartDirty_ = false;
    worldDirty_ = false;
    if (parent_) {
        ++parent_->cleanChildren_;
    }
    inverseDirty_ = true;
    if (turned) {
        ++turnVersion_;
        MarkChildren(&Transform::linearPartDirty_);
    }
    if (rotationDirty_) {
        RefreshRotation();
    }
}

void Transform::RefreshRotation() const {
    const glm::quat rotation = parent_ ? parent_->worldRotation_ * localRotation_ : localRotation_;
    rotationDirty_ = false;
    if (std::memcmp(&rotation, &worldRotation_, sizeof(glm::quat)) != 0) {
        worldRotation_ = rotation;
        ++turnVersion_;
        MarkChildren(&Transform::rotationDirty_);
    }
}

void Transform::MarkChildren(bool Transform::*flag) const {
    for (Transform* child : children_) {
        child->*flag = true;
    }
}

glm::mat4 Transform::worldToLocalMatrix() const {
    localToWorldMatrix();
    if (inverseDirty_) {
        worldInverse_ = glm::inverse(world_);
        inverseDirty_ = false;
    }
    return worldInverse_;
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
    // A clean transform is counted by its parent, so the count moves with it.
    if (parent_ && !worldDirty_) {
        --parent_->cleanChildren_;
    }
    if (parent && !worldDirty_) {
        ++parent->cleanChildren_;
    }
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

    linearPartDirty_ = true;
    rotationDirty_ = true;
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
    if (!worldDirty_ && parent_) {
        --parent_->cleanChildren_;
    }
    worldDirty_ = true;
    if (cleanChildren_ != 0) {
        MarkCleanChildren();
    }
}

void Transform::MarkCleanChildren() {
    // Below a dirty transform everything is dirty already (reading a world matrix reads its
    // parent's first), so a moving root with a large, unread subtree costs little. A consumer of
    // version() always reads the world matrix when the version moves, so a dirty transform's
    // version is still newer than what any consumer has seen. The walk ends once no clean child
    // is left, and goes down only where a clean child has clean children: most children of an
    // object that is read are never read themselves.
    for (auto it = children_.begin(); cleanChildren_ != 0 && it != children_.end(); ++it) {
        Transform& child = **it;
        if (!child.worldDirty_) {
            ++child.version_;
            child.worldDirty_ = true;
            --cleanChildren_;
            if (child.cleanChildren_ != 0) {
                child.MarkCleanChildren();
            }
        }
    }
}

}  // namespace engine
