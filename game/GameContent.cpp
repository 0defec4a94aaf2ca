/*
 * Readies the game's data and then starts its first scene. SetUpContent stops at the first step
 * that fails: it sets the content root, names the physics layers, registers loaders and component
 * types, and loads the tables. StartGameScenes gives the runtime a JSON scene source before it
 * asks for a scene by name.
 */
#include "game/GameContent.h"

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioResources.h"
#include "engine/core/Runtime.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Sprite.h"
#include "game/GameComponents.h"
#include "game/flow/GameTable.h"

namespace game {

namespace {

bool LoadLayerNames(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        *error = file.string() + ": cannot be read";
        return false;
    }
    // The false argument turns exceptions off: broken JSON gives a discarded value, which the
    // is_object() test rejects.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) {
        *error = file.string() + ": not a JSON object of layer names";
        return false;
    }
    // Comes after both file checks, so an unreadable or malformed file leaves the current layer
    // names alone.
    engine::Layers::Reset();
    for (const auto& [name, layer] : json.items()) {
        if (!layer.is_number_integer() || !engine::Layers::SetName(layer.get<int>(), name)) {
            *error = file.string() + ": layer \"" + name + "\" needs a free number 0..31";
            return false;
        }
    }
    return true;
}

void RegisterContentTypes() {
    // Lasts for the whole process, so a second SetUpContent reloads layers and tables but
    // registers nothing twice.
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    engine::RegisterAudioResources();
    engine::RegisterSpriteLoader();
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    engine::RegisterEngineComponents(registry);
    RegisterGameComponents(registry);
}

}  // namespace

bool SetUpContent(const std::filesystem::path& contentDir, Tables& tables, std::string* error) {
    engine::Resources::SetContentRoot(contentDir);
    if (!LoadLayerNames(contentDir / "layers.json", error)) {
        return false;
    }
    RegisterContentTypes();
    if (!LoadAndValidateTables(contentDir / "tables", tables, error)) {
        return false;
    }
    // Reached only once the tables have loaded and passed their checks, so a failed set-up does
    // not switch the holder.
    GameTable::UseTables(&tables);
    return true;
}

bool StartGameScenes(engine::Runtime& runtime, const char* firstScene) {
    auto scenes = std::make_unique<engine::JsonSceneSource>();
    scenes->AddAlias("Level1", "Lobby");
    runtime.SetSceneSource(std::move(scenes));
    return runtime.LoadSceneAsync(firstScene);
}

}  // namespace game
