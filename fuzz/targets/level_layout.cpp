// A level layout template: parsed with the game's components, placed, checked and removed.
#include <cstdint>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Prefab.h"
#include "game/ContentCheckLevels.h"
#include "game/GameContent.h"
#include "game/data/Tables.h"

namespace {
std::unique_ptr<engine::Runtime> runtime;
// Kept at namespace scope rather than inside the set-up function, so the tables that SetUpContent
// fills outlive every input.
game::Tables tables;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    runtime = std::make_unique<engine::Runtime>();
    std::string error;
    if (!game::SetUpContent(app::DefaultContentDir(), tables, &error)) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // With exceptions turned off a syntax error gives a discarded value, which ends the input
    // early; only well-formed JSON reaches the prefab reader.
    const nlohmann::json json =
        nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        return 0;
    }
    std::string error;
    const std::unique_ptr<engine::Prefab> layout =
        engine::Prefab::FromJson(json, "LevelRoad/LevelRoadFuzz", &error);
    if (!layout) {
        if (error.empty()) {
            std::abort();  // a refusal says why
        }
        return 0;
    }
    engine::GameObject& placed = engine::Instantiate(*layout);
    // Layout faults go to the log, which is off here, so a faulty layout is no failure; the check
    // only has to get through the object tree.
    game::CheckLevelLayout(placed, "LevelRoad/LevelRoadFuzz");
    // Removed at once, so placed objects don't pile up in the runtime from one input to the next.
    runtime->DestroyImmediate(&placed);
    return 0;
}
