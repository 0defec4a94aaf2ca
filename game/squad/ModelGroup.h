#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"

namespace engine {
class GameObject;
}

namespace game {

// Dresses a unit in the fragment shop's skin selection ("SkinSelect") - by recolouring its one
// model's body when it has skin colours, else by swapping models - and swaps models for the in-run
// player level stages ("LevelUp"), rebinding the unit to the new model's animator.
class ModelGroup final : public engine::Component {
public:
    using Group = std::vector<engine::Ref<engine::GameObject>>;

    void Awake() override;
    void OnDestroy() override;

    void SkinSelect(int type, int index, bool owned);
    void LevelUp();
    // Shows element k of the group chosen by the shop's current selection, animations started.
    void ChangeGroupSkin(int k);

    std::vector<engine::Color> skinColors;
    Group skins;
    Group skinsGroup1;
    Group skinsGroup2;
    Group skinsGroup3;
    Group skinsGroup4;
    Group skinsGroup5;
    Group skinsGroup6;
    Group skinsGroup7;
    Group skinsGroup8;
    std::vector<Group*> skinList;
    engine::Ref<engine::GameObject> curModel;

    // The 1-based model slot of a selection: type 2 → index + 6, type 1 → index + 3,
    // type 0 → 2 for index 1 else 1, other types → 1.
    static int SkinSlot(int type, int index);
    // The 1-based group of the shop's selection, or 0 for none.
    static int GroupOf(int type, int index);

private:
    void Show(engine::GameObject& model, bool activeAnim);
    void Unsubscribe();

    bool subscribed_ = false;
};

}  // namespace game
