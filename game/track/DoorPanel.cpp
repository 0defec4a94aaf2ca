#include "game/track/DoorPanel.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

namespace game {

std::string DoorLook::Label(std::string_view sign, int number) {
    std::string text(sign);
    text += std::to_string(number);
    return text;
}

void DoorLook::Show(std::string_view sign, int number, const engine::Color& baseColor,
                    std::string_view addTexture, std::string_view reduceTexture,
                    engine::MeshRenderer* panel, engine::TextMesh* label,
                    engine::ParticleSystem* glow) {
    engine::Color color = baseColor;
    if (IsAdding(sign)) {
        if (panel) {
            panel->SetTexture(std::string(addTexture));
        }
    } else if (IsReducing(sign)) {
        if (panel) {
            panel->SetTexture(std::string(reduceTexture));
        }
        color = kRed;
    }
    if (label) {
        label->SetText(Label(sign, number));
    }
    if (glow) {
        glow->startColor = color;
        glow->Play();
    }
}

}  // namespace game
