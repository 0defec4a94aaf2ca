/*
 * Opens and closes a panel by switching its game object's active flag.
 */
#include "game/ui/BasePanel.h"

#include "engine/core/GameObject.h"

namespace game {

void BasePanel::OnEnter() {
    gameObject().SetActive(true);
}

void BasePanel::OnExit() {
    gameObject().SetActive(false);
}

}  // namespace game
