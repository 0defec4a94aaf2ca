#pragma once

#include <array>
#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/io/FieldCodec.h"
#include "engine/render/EnabledList.h"
#include "engine/ui/Color.h"

namespace engine {

// The procedural meshes the renderer draws.
enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane };

template <>
struct EnumNames<MeshShape> {
    static constexpr std::array<std::pair<const char*, MeshShape>, 5> values{{
        {"Box", MeshShape::Box},
        {"Sphere", MeshShape::Sphere},
        {"Capsule", MeshShape::Capsule},
        {"Cylinder", MeshShape::Cylinder},
        {"Plane", MeshShape::Plane},
    }};
};

// One procedural mesh drawn at its object: a shape of `size` centred at `center` in the object's
// local space, with one material (colour, optional texture name). Game code changes the
// material through SetColor / SetTexture, the way a material property block would.
class MeshRenderer final : public Component, public EnabledList<MeshRenderer> {
public:
    void OnEnable() override { Join(); }
    void OnDisable() override { Leave(); }

    MeshShape shape = MeshShape::Box;
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};
    Color color = Color::White();
    // A texture the renderer knows by name ("" for plain colour).
    std::string texture;
    // Unlit meshes ignore the light (glows, effects, labels' backplates).
    bool unlit = false;

    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }
    void SetTexture(std::string name) { texture = std::move(name); }
};

}  // namespace engine
