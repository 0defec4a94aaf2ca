#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Color.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
class TextMesh;
}  // namespace engine

namespace game {

// How a gate shows its operation: the panel texture, the label and the glow colour.
struct DoorLook {
    static constexpr engine::Color kGreen{0.f, 1.f, 0.f, 1.f};
    static constexpr engine::Color kBlue{0.f, 0.f, 1.f, 1.f};
    static constexpr engine::Color kRed{1.f, 0.f, 0.f, 1.f};
    // Panel tints that go with the two textures (the renderer draws the texture as a pattern).
    static constexpr engine::Color kAddPanel{0.3f, 0.6f, 1.f, 0.75f};
    static constexpr engine::Color kReducePanel{1.f, 0.35f, 0.35f, 0.75f};

    static bool IsAdding(std::string_view sign) { return sign == "+" || sign == "X"; }
    static bool IsReducing(std::string_view sign) { return sign == "-" || sign == "÷"; }
    // The sign followed by the number in decimal: "+3", "÷2".
    static std::string Label(std::string_view sign, int number);

    // Adding signs take addTexture, reducing ones reduceTexture and a red glow; other signs keep
    // the panel's texture and tint and the glow's baseColor. Writes the label, colours the glow and
    // plays it.
    static void SetPanel(engine::MeshRenderer* panel, std::string_view texture, bool adding);
    static void Show(std::string_view sign, int number, const engine::Color& baseColor,
                     std::string_view addTexture, std::string_view reduceTexture,
                     engine::MeshRenderer* panel, engine::TextMesh* label,
                     engine::ParticleSystem* glow);
};

}  // namespace game
