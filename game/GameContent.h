#pragma once

#include <filesystem>
#include <string>

#include "game/data/Tables.h"

namespace engine {
class Runtime;
}

namespace game {

// Readies the game's content under `contentDir`: resource loading points at it, the physics
// layers are named from layers.json ({"Name": number, ...}), every component type and asset
// loader is registered, and the configuration tables are loaded, checked and handed to the table
// holder (`tables` must outlive the game). False with the reason when the content is unusable.
bool SetUpContent(const std::filesystem::path& contentDir, Tables& tables, std::string* error);

// The first scene: the plain boot scene, or the store's start screen before the play scene.
inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kStartScreenScene = "TapTapStart";

// Gives the runtime the game's scenes (the play scene "Lobby" is also known as "Level1") and
// starts loading the first scene, which goes on to the play scene. False when there is no such
// scene.
bool StartGameScenes(engine::Runtime& runtime, const char* firstScene = kBootScene);

}  // namespace game
