#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class TextMesh;
}  // namespace engine

namespace game {

// A gate placed by hand in a level layout: a panel across one lane showing an operation and a
// number. The leader running through it applies the operation to the squad size; the gate and
// its partner (the other gate of the pair, or a weapon pickup) then disappear.
class DoorTool final : public engine::Component {
public:
    // Panel textures of adding and reducing gates.
    std::string addSprite = "add";
    std::string reduceSprite = "reduce";
    engine::Ref<engine::MeshRenderer> doorcolor;
    engine::Ref<engine::TextMesh> textNum;
    engine::Ref<engine::ParticleSystem> ps;
    // "+", "-", "X", "÷" or "?".
    std::string curType = "+";
    // The operand; -1 marks a spent gate.
    int curNum = 0;
    // 0 "+", 1 "-", 2 "X", 3 "÷"; any other value keeps curType as the template sets it.
    int customType = 0;
    int customNum = 0;
    // Hidden when this gate is taken.
    engine::Ref<engine::GameObject> nearObj;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void InitDoor(std::string_view addSign, int changeNum);
    // The pass effect at the gate, scrolling away with the road.
    void PlayEff();
};

}  // namespace game
