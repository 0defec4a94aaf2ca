// Trigger contacts on a crowded road: our sort-and-sweep world against Bullet's dynamic-tree
// broadphase with its narrowphase, on the same scene, one fixed step per iteration.
//
// The scene: 600 trigger bullets (small spheres and boxes) flying +Z at 30 units/s, 100 solid
// enemies (boxes and capsules) scrolling -Z at 5 units/s with the road, 35 trigger squad capsules
// standing near the start of a 120-unit road; everything wraps. Layers keep bullets off bullets
// and the squad, the squad off itself, enemies off enemies, so every pair that may touch has a
// trigger on one side, and Bullet's filter masks can express exactly our layer matrix.
//
// Our contact is an exact overlap of the two shapes. Bullet's fair equivalent is a manifold with
// at least one point at distance <= 0 after performDiscreteCollisionDetection (its broadphase
// pairs are only box overlaps, and its manifolds also hold points up to the contact-breaking
// distance apart). Two settings make Bullet exact: boxes get a zero margin (the default margin
// rounds their edges and corners), and manifolds are cleared before each step (a point left by a
// shot that has passed through an enemy keeps a negative distance along its old normal). With
// those, both report the same pairs at every step; main() checks this before timing.
//
// Allocations: operator new is replaced with a counter, and Bullet's allocator hook counts too.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/AllocationCounter.h"

namespace {

// Bullet's allocator hook counts into the same total as operator new.
void* BulletAlloc(std::size_t size) {
    return bench::CountedMalloc(size);
}
void BulletFree(void* memory) {
    bench::CountedFree(memory);
}

}  // namespace

namespace {

const glm::quat kIdentity(1.f, 0.f, 0.f, 0.f);
constexpr float kStep = 0.02f;
constexpr float kRoadLength = 120.f;
constexpr float kRoadHalfWidth = 4.f;
constexpr int kBullets = 600;
constexpr int kEnemies = 100;
constexpr int kSquad = 35;

enum Layer { kBulletLayer = 8, kEnemyLayer = 9, kSquadLayer = 10 };

struct Body {
    engine::Shape shape;
    glm::vec3 position;
    glm::quat rotation;
    float speedZ = 0.f;
    int layer = 0;
    bool isTrigger = false;
};

void ConfigureMatrix(engine::LayerMatrix& matrix) {
    matrix.SetCollides(kBulletLayer, kBulletLayer, false);
    matrix.SetCollides(kBulletLayer, kSquadLayer, false);
    matrix.SetCollides(kSquadLayer, kSquadLayer, false);
    matrix.SetCollides(kEnemyLayer, kEnemyLayer, false);
}

std::vector<Body> MakeRoad() {
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> across(-kRoadHalfWidth, kRoadHalfWidth);
    std::uniform_real_distribution<float> along(0.f, kRoadLength);
    std::vector<Body> bodies;
    for (int i = 0; i < kSquad; ++i) {
        const glm::vec3 at(-3.f + static_cast<float>(i % 7), 1.f, 1.f + static_cast<float>(i / 7));
        bodies.push_back(
            {engine::Shape::Capsule(0.3f, 0.5f), at, kIdentity, 0.f, kSquadLayer, true});
    }
    for (int i = 0; i < kEnemies; ++i) {
        const glm::vec3 at(across(random), 1.f, along(random));
        const engine::Shape shape =
            i % 2 == 0 ? engine::Shape::Box({0.5f, 1.f, 0.5f}) : engine::Shape::Capsule(0.5f, 0.5f);
        const glm::quat turn = glm::angleAxis(along(random), glm::vec3(0.f, 1.f, 0.f));
        bodies.push_back({shape, at, turn, -5.f, kEnemyLayer, false});
    }
    for (int i = 0; i < kBullets; ++i) {
        const glm::vec3 at(across(random), 1.f, along(random));
        const engine::Shape shape =
            i % 2 == 0 ? engine::Shape::Sphere(0.15f) : engine::Shape::Box({0.1f, 0.1f, 0.3f});
        bodies.push_back({shape, at, kIdentity, 30.f, kBulletLayer, true});
    }
    return bodies;
}

void Advance(Body& body) {
    body.position.z += body.speedZ * kStep;
    if (body.position.z > kRoadLength) {
        body.position.z -= kRoadLength;
    } else if (body.position.z < 0.f) {
        body.position.z += kRoadLength;
    }
}

using PairList = std::vector<std::pair<int, int>>;

class OurScene {
public:
    explicit OurScene(std::vector<Body> bodies) : bodies_(std::move(bodies)) {
        ConfigureMatrix(world_.collisionMatrix());
        for (const Body& body : bodies_) {
            ids_.push_back(world_.Add({body.shape,
                                       {body.position, body.rotation},
                                       body.layer,
                                       body.isTrigger,
                                       true,
                                       nullptr}));
        }
    }

    void Step() {
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            Body& body = bodies_[i];
            if (body.speedZ != 0.f) {
                Advance(body);
                world_.SetPose(ids_[i], body.position, body.rotation);
            }
        }
        world_.Step();
    }

    std::size_t PairCount() const { return world_.contacts().size(); }
    std::size_t EventCount() const { return world_.events().size(); }
    PairList Pairs() const {
        PairList pairs;
        for (const engine::ContactPair& pair : world_.contacts()) {
            pairs.emplace_back(pair.a.index, pair.b.index);  // slots were filled in body order
        }
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }
    const engine::PhysicsWorld& world() const { return world_; }

private:
    std::vector<Body> bodies_;
    engine::PhysicsWorld world_;
    std::vector<engine::ProxyId> ids_;
};

btTransform ToBullet(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                       btVector3(position.x, position.y, position.z));
}

class BulletScene {
public:
    explicit BulletScene(std::vector<Body> bodies)
        : bodies_(std::move(bodies)),
          dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &configuration_) {
        engine::LayerMatrix matrix;
        ConfigureMatrix(matrix);
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            const Body& body = bodies_[i];
            shapes_.push_back(MakeShape(body.shape));
            objects_.push_back(new btCollisionObject());
            btCollisionObject& object = *objects_.back();
            object.setCollisionShape(shapes_.back());
            object.setWorldTransform(ToBullet(body.position, body.rotation));
            object.setUserIndex(static_cast<int>(i));
            // Collision objects start static, and Bullet never pairs two static objects.
            int flags = body.speedZ == 0.f ? btCollisionObject::CF_STATIC_OBJECT : 0;
            if (body.isTrigger) {
                flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            }
            object.setCollisionFlags(flags);
            world_.addCollisionObject(&object, static_cast<int>(1u << body.layer),
                                      static_cast<int>(matrix.MaskOf(body.layer).bits));
        }
    }
    ~BulletScene() {
        for (btCollisionObject* object : objects_) {
            world_.removeCollisionObject(object);
            delete object;
        }
        for (btCollisionShape* shape : shapes_) {
            delete shape;
        }
    }
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    void Step() {
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            Body& body = bodies_[i];
            if (body.speedZ != 0.f) {
                Advance(body);
                objects_[i]->setWorldTransform(ToBullet(body.position, body.rotation));
            }
        }
        // Only points found in this step count (see the top of the file).
        const int manifoldsBefore = dispatcher_.getNumManifolds();
        for (int m = 0; m < manifoldsBefore; ++m) {
            dispatcher_.getManifoldByIndexInternal(m)->clearManifold();
        }
        world_.performDiscreteCollisionDetection();
        pairCount_ = 0;
        const int manifolds = dispatcher_.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            pairCount_ += Touching(*dispatcher_.getManifoldByIndexInternal(m)) ? 1 : 0;
        }
    }

    std::size_t PairCount() const { return pairCount_; }
    PairList Pairs() const {
        PairList pairs;
        const int manifolds = dispatcher_.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold& manifold = *dispatcher_.getManifoldByIndexInternal(m);
            if (Touching(manifold)) {
                const int a = manifold.getBody0()->getUserIndex();
                const int b = manifold.getBody1()->getUserIndex();
                pairs.emplace_back(std::min(a, b), std::max(a, b));
            }
        }
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }

private:
    static bool Touching(const btPersistentManifold& manifold) {
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            if (manifold.getContactPoint(p).getDistance() <= 0.f) {
                return true;
            }
        }
        return false;
    }

    static btCollisionShape* MakeShape(const engine::Shape& shape) {
        switch (shape.type) {
            case engine::ShapeType::Box: {
                // Bullet's default box margin rounds the edges and corners; zero makes it exact.
                auto* box = new btBoxShape(
                    btVector3(shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z));
                box->setMargin(0.f);
                return box;
            }
            case engine::ShapeType::Sphere:
                return new btSphereShape(shape.radius);
            case engine::ShapeType::Capsule:
                return new btCapsuleShape(shape.radius, 2.f * shape.halfHeight);
        }
        return new btSphereShape(shape.radius);
    }

    std::vector<Body> bodies_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;  // its pair cache is a btHashedOverlappingPairCache
    btCollisionWorld world_;
    std::vector<btCollisionShape*> shapes_;
    std::vector<btCollisionObject*> objects_;
    std::size_t pairCount_ = 0;
};

constexpr int kWarmSteps = 500;

template <class Scene>
void RunSteps(benchmark::State& state) {
    Scene scene(MakeRoad());
    for (int i = 0; i < kWarmSteps; ++i) {
        scene.Step();
    }
    long long pairs = 0;
    bench::AllocationWindow measured;
    for (auto _ : state) {
        scene.Step();
        pairs += static_cast<long long>(scene.PairCount());
    }
    // Closed before any counter is written: each new counter allocates a node of the counter map.
    const long long allocations = measured.Close();
    const double steps = static_cast<double>(state.iterations());
    state.counters["pairs"] = static_cast<double>(pairs) / steps;
    state.counters["allocs/step"] = static_cast<double>(allocations) / steps;
}

void BM_OurWorldStep(benchmark::State& state) {
    RunSteps<OurScene>(state);
}
void BM_BulletWorldStep(benchmark::State& state) {
    RunSteps<BulletScene>(state);
}

// The query a homing shot makes: a box ahead of it, enemies only.
void BM_OurOverlapBox(benchmark::State& state) {
    OurScene scene(MakeRoad());
    scene.Step();
    std::vector<engine::ProxyId> found;
    const glm::quat turn = glm::angleAxis(0.3f, glm::vec3(0.f, 1.f, 0.f));
    long long hits = 0;
    for (auto _ : state) {
        scene.world().OverlapBox({0.f, 1.f, 30.f}, {3.f, 2.f, 10.f}, turn,
                                 engine::LayerMask::Of(kEnemyLayer), found);
        hits += static_cast<long long>(found.size());
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// Counts the trigger callbacks its object hears, so that dispatch has somewhere to go.
class HitCounter final : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider&) override { ++hits; }
    void OnTriggerExit(engine::Collider&) override { ++hits; }
    long long hits = 0;
};

// The same road as game objects: bullets flown by rigidbodies, enemies under a road object that
// scrolls (so every enemy's transform changes each step), and the squad; one PhysicsSystem::Step
// per iteration, with every contact dispatched to a component on each side.
class ComponentScene {
public:
    explicit ComponentScene(const std::vector<Body>& bodies) {
        ConfigureMatrix(physics_.collisionMatrix());
        engine::GameObject& road = runtime_.CreateGameObject("road");
        road_ = &road.transform();
        found_.reserve(kEnemies);  // what a query on the enemies' layer can find at most
        for (const Body& body : bodies) {
            engine::GameObject& object =
                runtime_.CreateGameObject("body", body.speedZ < 0.f ? road_ : nullptr);
            object.transform().SetPosition(body.position);
            object.transform().SetRotation(body.rotation);
            object.SetLayer(body.layer);
            AddCollider(object, body);
            object.AddComponent<HitCounter>();
            if (body.speedZ > 0.f) {
                object.AddComponent<engine::Rigidbody>()->velocity = {0.f, 0.f, body.speedZ};
                bullets_.push_back(&object.transform());
            }
        }
    }

    void Step() {
        glm::vec3 roadAt = road_->position() + glm::vec3(0.f, 0.f, -5.f * kStep);
        if (roadAt.z < -kRoadLength * 0.5f) {
            roadAt.z += kRoadLength;
        }
        road_->SetPosition(roadAt);
        for (engine::Transform* bullet : bullets_) {
            const glm::vec3 at = bullet->position();
            if (at.z > kRoadLength) {
                bullet->SetPosition(at - glm::vec3(0.f, 0.f, kRoadLength));
            }
        }
        physics_.Step(kStep);
    }

    std::size_t PairCount() const { return physics_.world().contacts().size(); }

    // Between two steps a shot moves on and asks what lies ahead of it, as a homing shot does:
    // only that one collider has changed since the last sync. Returns how many were found.
    std::size_t MoveAShotAndQuery(std::size_t shot) {
        engine::Transform& moved = *bullets_[shot % bullets_.size()];
        moved.SetPosition(moved.position() + glm::vec3(0.f, 0.f, 0.01f));
        physics_.OverlapBox(moved.position() + glm::vec3(0.f, 0.f, 5.f), {3.f, 2.f, 5.f}, kIdentity,
                            engine::LayerMask::Of(kEnemyLayer), found_);
        return found_.size();
    }

private:
    static void AddCollider(engine::GameObject& object, const Body& body) {
        engine::Collider* collider = nullptr;
        switch (body.shape.type) {
            case engine::ShapeType::Box: {
                auto* box = object.AddComponent<engine::BoxCollider>();
                box->size = body.shape.halfExtents * 2.f;
                collider = box;
                break;
            }
            case engine::ShapeType::Sphere: {
                auto* sphere = object.AddComponent<engine::SphereCollider>();
                sphere->radius = body.shape.radius;
                collider = sphere;
                break;
            }
            case engine::ShapeType::Capsule: {
                auto* capsule = object.AddComponent<engine::CapsuleCollider>();
                capsule->radius = body.shape.radius;
                capsule->height = 2.f * (body.shape.halfHeight + body.shape.radius);
                collider = capsule;
                break;
            }
        }
        collider->isTrigger = body.isTrigger;
    }

    engine::Runtime runtime_;
    // The runtime's own physics system once it has one.
    std::unique_ptr<engine::PhysicsSystem> ownPhysics_ =
        engine::PhysicsSystem::Current() ? nullptr : std::make_unique<engine::PhysicsSystem>();
    engine::PhysicsSystem& physics_ = *engine::PhysicsSystem::Current();
    engine::Transform* road_ = nullptr;
    std::vector<engine::Transform*> bullets_;
    std::vector<engine::Collider*> found_;
};

void BM_ComponentStep(benchmark::State& state) {
    RunSteps<ComponentScene>(state);
}

BENCHMARK(BM_OurWorldStep);
BENCHMARK(BM_BulletWorldStep);
BENCHMARK(BM_OurOverlapBox);
// One query between steps after one move: what the sync costs a query when little has changed.
void BM_ComponentQueryAfterAMove(benchmark::State& state) {
    ComponentScene scene(MakeRoad());
    scene.Step();
    std::size_t shot = 0;
    long long found = 0;
    bench::AllocationWindow measured;
    for (auto _ : state) {
        found += static_cast<long long>(scene.MoveAShotAndQuery(shot++));
    }
    const long long allocations = measured.Close();
    const double queries = static_cast<double>(state.iterations());
    state.counters["found"] = static_cast<double>(found) / queries;
    state.counters["allocs/query"] = static_cast<double>(allocations) / queries;
}

BENCHMARK(BM_ComponentStep);
BENCHMARK(BM_ComponentQueryAfterAMove);

// Both worlds must report the same overlapping pairs at every step; checked before timing.
bool SamePairsAsBullet() {
    OurScene ours(MakeRoad());
    BulletScene bullet(MakeRoad());
    bool same = true;
    std::size_t total = 0;
    constexpr int kSteps = 500;
    for (int step = 1; step <= kSteps; ++step) {
        ours.Step();
        bullet.Step();
        const PairList a = ours.Pairs();
        const PairList b = bullet.Pairs();
        total += a.size();
        PairList onlyOurs;
        PairList onlyBullet;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyOurs));
        std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyBullet));
        for (const auto& [x, y] : onlyOurs) {
            std::printf("step %d: only here: %d-%d\n", step, x, y);
        }
        for (const auto& [x, y] : onlyBullet) {
            std::printf("step %d: only in Bullet: %d-%d\n", step, x, y);
        }
        same = same && onlyOurs.empty() && onlyBullet.empty();
    }
    std::printf("%s pairs over %d steps (%.1f a step on average)\n", same ? "same" : "different",
                kSteps, static_cast<double>(total) / kSteps);
    return same;
}

// Heap allocations made by a thousand steps once the scene is warm.
template <class Scene>
long long AllocationsPerThousandSteps() {
    Scene scene(MakeRoad());
    for (int i = 0; i < kWarmSteps; ++i) {
        scene.Step();
    }
    const long long before = bench::HeapAllocations();
    for (int i = 0; i < 1000; ++i) {
        scene.Step();
    }
    return bench::HeapAllocations() - before;
}

}  // namespace

int main(int argc, char** argv) {
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    if (!SamePairsAsBullet()) {
        std::fprintf(stderr, "the two worlds disagree on the overlapping pairs\n");
        return 1;
    }
    std::printf(
        "heap allocations in 1000 warm steps: %lld here, %lld in Bullet, %lld with components\n",
        AllocationsPerThousandSteps<OurScene>(), AllocationsPerThousandSteps<BulletScene>(),
        AllocationsPerThousandSteps<ComponentScene>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
