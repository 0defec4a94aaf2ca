// Copies of an object template, as the object pools make them: a bullet-sized template (root and
// two children, three components, a dozen field values with object references), instantiated one
// at a time and 300 at once (the size of the projectile pool warm-up); and the cached lookup of a
// template by resource path that every spawn performs.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"

namespace {

// Measures how fast object trees are copied from a parsed template and how fast a loaded template
// is found again by path. Register has to run before any JSON naming these component types is
// turned into a prefab, so both BulletTemplate and the lookup case call it first. The two copying
// cases parse the template once, outside the timed loop, and destroy their copies while the clock
// is paused. The lookup case writes its own small template to a temporary content root and removes
// it afterwards.
class BenchBullet final : public engine::Component {
public:
    float speed = 0.f;
    float damage = 0.f;
    int hits = 0;
    bool piercing = false;
    glm::vec3 direction{0.f};
    engine::Ref<engine::GameObject> trail;
    std::vector<int> ricochets;
};

class BenchPart final : public engine::Component {
public:
    float size = 0.f;
    engine::Ref<BenchBullet> owner;
};

// The registry is global and the library may call a benchmark function several times, so the early
// return keeps the types from being registered twice. Looking up BenchBullet alone is enough,
// because both types are added together here.
void Register() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    if (registry.Find("BenchBullet")) {
        return;
    }
    // These strings are the keys used in the template's JSON, so a renamed field has to change in
    // both places.
    registry.Register<BenchBullet>("BenchBullet")
        .Field("speed", &BenchBullet::speed)
        .Field("damage", &BenchBullet::damage)
        .Field("hits", &BenchBullet::hits)
        .Field("piercing", &BenchBullet::piercing)
        .Field("direction", &BenchBullet::direction)
        .Field("trail", &BenchBullet::trail)
        .Field("ricochets", &BenchBullet::ricochets);
    registry.Register<BenchPart>("BenchPart")
        .Field("size", &BenchPart::size)
        .Field("owner", &BenchPart::owner);
}

std::unique_ptr<engine::Prefab> BulletTemplate() {
    Register();
    std::string error;
    auto prefab = engine::Prefab::FromJson(nlohmann::json::parse(R"({
        "name": "Bullet", "tag": "Bullet",
        "components": [{ "type": "BenchBullet", "speed": 30, "damage": 2, "hits": 1,
                         "piercing": false, "direction": [0, 0, 1], "trail": "Trail",
                         "ricochets": [1, 2] }],
        "children": [
            { "name": "Model", "transform": { "scale": 0.3 },
              "components": [{ "type": "BenchPart", "size": 0.3, "owner": "." }] },
            { "name": "Trail", "transform": { "position": [0, 0, -0.5] },
              "components": [{ "type": "BenchPart", "size": 1, "owner": "." }] }
        ]})"),
                                           "Bench/Bullet", &error);
    // Throwing with the parse error stops a benchmark from dereferencing a null prefab.
    if (!prefab) {
        throw std::runtime_error(error);
    }
    return prefab;
}

void BM_InstantiateOne(benchmark::State& state) {
    const auto prefab = BulletTemplate();
    engine::Runtime runtime;
    for (auto _ : state) {
        engine::GameObject& copy = engine::Instantiate(*prefab);
        benchmark::DoNotOptimize(&copy);
        // Teardown is kept off the clock, yet done in each iteration so that copies don't pile up
        // in the runtime.
        state.PauseTiming();
        runtime.DestroyImmediate(&copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateOne);

void BM_WarmPoolOf300(benchmark::State& state) {
    const auto prefab = BulletTemplate();
    engine::Runtime runtime;
    engine::GameObject& root = runtime.CreateGameObject("Pool");
    // Sized before the loop, so storing the pointers allocates nothing while the clock runs.
    std::vector<engine::GameObject*> copies(300);
    for (auto _ : state) {
        for (engine::GameObject*& copy : copies) {
            copy = &engine::Instantiate(*prefab, &root.transform());
            // Deactivation is part of the timed work.
            copy->SetActive(false);
        }
        state.PauseTiming();
        for (engine::GameObject* copy : copies) {
            runtime.DestroyImmediate(copy);
        }
        state.ResumeTiming();
    }
    // One iteration makes 300 copies, so 10 iterations count as 3000 items and the reported rate
    // is copies per second, while the time shown is for a whole batch.
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_WarmPoolOf300)->Unit(benchmark::kMicrosecond);

void BM_CachedLoadByPath(benchmark::State& state) {
    Register();
    // The process id keeps two simultaneous runs from sharing, and then deleting, one directory.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("squad-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "resources/Bench");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(root / "resources/Bench/Bullet.json")
        << R"({"components": [{"type": "BenchBullet", "speed": 30}]})";
    engine::Resources::SetContentRoot(root);
    // This first load happens outside the timed loop, so reading and parsing the file isn't
    // measured. No return is needed on failure: after SkipWithError the loop runs zero iterations
    // and the cleanup below still happens.
    if (!engine::Resources::Load<engine::Prefab>("Bench/Bullet")) {
        state.SkipWithError("the benchmark template does not load");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Resources::Load<engine::Prefab>("Bench/Bullet"));
    }
    engine::Resources::UnloadAll();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_CachedLoadByPath);

}  // namespace

BENCHMARK_MAIN();
