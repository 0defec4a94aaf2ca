/*
 * Turns an operation sign and a number into the visible state of a gate. Show sorts the sign into
 * adding, reducing or neither, sends the first two through SetPanel for texture and tint, then
 * fills the label and starts the glow. Nothing is stored between calls, and a null panel, label or
 * glow is skipped.
 */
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

void DoorLook::SetPanel(engine::MeshRenderer* panel, std::string_view texture, bool adding) {
    if (panel) {
        panel->SetTexture(std::string(texture));
        panel->SetColor(adding ? kAddPanel : kReducePanel);
    }
}

void DoorLook::Show(std::string_view sign, int number, const engine::Color& baseColor,
                    std::string_view addTexture, std::string_view reduceTexture,
                    engine::MeshRenderer* panel, engine::TextMesh* label,
                    engine::ParticleSystem* glow) {
    engine::Color color = baseColor;
    if (IsAdding(sign)) {
        SetPanel(panel, addTexture, true);
    } else if (IsReducing(sign)) {
        SetPanel(panel, reduceTexture, false);
        color = kRed;
    }
    if (label) {
        label->SetText(Label(sign, number));
    }
    if (glow) {
        // Set before Play so that the effect starts in this gate's colour.
        glow->startColor = color;
        glow->Play();
    }
}

}  // namespace game
