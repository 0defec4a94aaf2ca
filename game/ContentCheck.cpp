#include "game/ContentCheck.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "engine/io/TextAsset.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/HeadlessBackend.h"
#include "game/ContentCheckLevels.h"
#include "game/GameContent.h"
#include "game/combat/DashTitan.h"
#include "game/core/SoundPathTable.h"
#include "game/flow/GameTable.h"

namespace game {

namespace {

// Collects the text of every error the process logs while it is installed.
class ErrorCollector final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> errors;

protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        if (message.level >= spdlog::level::err) {
            errors.emplace_back(message.payload.begin(), message.payload.end());
        }
    }
    void flush_() override {}
};

// Routes the default logger into the collector for its lifetime.
class CollectErrors {
public:
    CollectErrors()
        : collector_(std::make_shared<ErrorCollector>()), previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("content-check", collector_);
        logger->set_level(spdlog::level::err);
        spdlog::set_default_logger(logger);
    }
    ~CollectErrors() { spdlog::set_default_logger(previous_); }
    std::vector<std::string>& errors() { return collector_->errors; }

private:
    std::shared_ptr<ErrorCollector> collector_;
    std::shared_ptr<spdlog::logger> previous_;
};

// The resource path of a content file: "UIPanel/X" for ui/X.json, "LevelRoad/X" for
// levels/X.json, "Folder/X" for resources/Folder/X.json.
std::string ResourcePath(const std::filesystem::path& top, const std::filesystem::path& file,
                         const std::string& prefix) {
    std::filesystem::path relative = std::filesystem::relative(file, top);
    relative.replace_extension();
    return prefix + relative.generic_string();
}

std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Tables (arrays) and animator controllers (objects with "states") are checked by their own
// loaders; every other file, also one that does not parse, is an object template.
bool IsTemplateFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    return !json.is_array() && !(json.is_object() && json.contains("states"));
}

// Enemies and obstacles are found by layer: one with a collider on another layer would be
// passed over by the titan skill's box.
void CheckTargetLayers(const engine::GameObject& object, std::string_view path) {
    const std::string& tag = object.tag();
    if ((tag == "Enemy" || tag == "Obstacle") && object.GetComponent<engine::Collider>() &&
        !DashTitan::HitLayers().Contains(object.layer())) {
        spdlog::error(
            "{}: \"{}\" is tagged {} but lies on layer {} (\"{}\"), where the titan "
            "skill does not look",
            path, object.name(), tag, object.layer(), engine::Layers::LayerToName(object.layer()));
    }
    for (const engine::Transform* child : object.transform().children()) {
        CheckTargetLayers(child->gameObject(), path);
    }
}

void CheckTemplates(engine::Runtime& runtime, const std::filesystem::path& folder,
                    const std::string& prefix) {
    for (const std::filesystem::path& file : JsonFiles(folder)) {
        if (!IsTemplateFile(file)) {
            continue;
        }
        const std::string path = ResourcePath(folder, file, prefix);
        if (const auto* prefab = engine::Resources::Load<engine::Prefab>(path)) {
            engine::GameObject& copy = engine::Instantiate(*prefab);
            CheckTargetLayers(copy, path);
            runtime.DestroyImmediate(&copy);
        }
    }
}

// Level layouts load like every template; those the road places for a level are also checked
// for what the road, the squad's probe and the track pieces rely on.
void CheckLevels(engine::Runtime& runtime, const std::filesystem::path& folder) {
    for (const std::filesystem::path& file : JsonFiles(folder)) {
        const std::string path = ResourcePath(folder, file, "LevelRoad/");
        if (const auto* prefab = engine::Resources::Load<engine::Prefab>(path)) {
            engine::GameObject& layout = engine::Instantiate(*prefab);
            CheckTargetLayers(layout, path);
            if (IsLevelLayout(path)) {
                CheckLevelLayout(layout, path);
            }
            runtime.DestroyImmediate(&layout);
        }
    }
}

// Every campaign row of the level table (all but the endless road's) has a layout of its own,
// so that no level falls back to a replayed one.
void CheckEveryLevelHasALayout(const Tables& tables) {
    constexpr int kEndlessLevel = 999;
    for (const ExcelData::TrackLevel& row : tables.lv_tableObj.TrackLevelItems()) {
        const std::string path = fmt::format("LevelRoad/LevelRoad{}", row.Id());
        if (row.Id() < kEndlessLevel && !engine::Resources::Exists(path)) {
            spdlog::error("level {}: no layout \"{}\" (content/levels/LevelRoad{}.json)", row.Id(),
                          path, row.Id());
        }
    }
}

void CheckSounds() {
    const engine::TextAsset* table = engine::Resources::LoadText("SoundPath");
    if (!table) {
        return;
    }
    for (const auto& [id, path] : Framework::ParseSoundPaths(table->text())) {
        if (!engine::Resources::Load<engine::AudioClip>(path)) {
            spdlog::error("sound {}: clip \"{}\" does not load", id, path);
        }
    }
}

void CheckScenes(engine::Runtime& runtime, const std::filesystem::path& folder) {
    engine::JsonSceneSource scenes(folder);
    for (const std::filesystem::path& file : JsonFiles(folder)) {
        const std::string name = file.stem().string();
        if (!scenes.Build(name)) {
            spdlog::error("scene \"{}\" does not build", name);
        }
        while (!runtime.activeScene().roots().empty()) {
            runtime.DestroyImmediate(runtime.activeScene().roots().back());
        }
    }
}

}  // namespace

std::vector<std::string> CheckContent(const std::filesystem::path& contentDir) {
    CollectErrors collect;
    {
        engine::HeadlessBackend backend;
        engine::Backend* const previousBackend = engine::Backend::SetCurrent(&backend);
        engine::Runtime runtime;
        Tables tables;
        std::string error;
        if (!SetUpContent(contentDir, tables, &error)) {
            collect.errors().push_back(error);
        } else {
            CheckTemplates(runtime, contentDir / "resources", "");
            CheckTemplates(runtime, contentDir / "ui", "UIPanel/");
            CheckLevels(runtime, contentDir / "levels");
            CheckEveryLevelHasALayout(tables);
            CheckSounds();
            CheckScenes(runtime, contentDir / "scenes");
        }
        GameTable::UseTables(nullptr);
        engine::Resources::UnloadAll();
        engine::Backend::SetCurrent(previousBackend);
    }
    return std::move(collect.errors());
}

}  // namespace game
