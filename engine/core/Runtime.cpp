/*
 * Runs a single process-wide runtime that owns the game objects, scenes and services and advances
 * them one Frame at a time. Objects are owned by objects_, while scene root lists and transform
 * child lists hold plain pointers into that store. Activity changes pass through Activate to
 * RefreshComponent, which runs lifecycle callbacks and keeps the per-frame lists in step through
 * Enlist and Delist. Callbacks may enable, disable or destroy things while loops run, so the code
 * relies on Refs, nulled list entries and queues worked off at set points of the frame.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include <spdlog/spdlog.h>

#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/SaveFile.h"
#include "engine/io/SaveHealth.h"
#include "engine/io/StoredSettings.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Input.h"
#include "engine/tween/Coroutine.h"
#include "engine/tween/Timers.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
// Fixed steps run per frame at most; more would mean the game cannot keep up, and the rest of
// the accumulated time is dropped rather than spiralling.
constexpr int kMaxFixedStepsPerFrame = 50;
}  // namespace

Runtime* Runtime::current_ = nullptr;

Runtime::Runtime()
    : activeScene_(std::make_unique<Scene>("", false)),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad", true)),
      input_(std::make_unique<Input>()),
      timers_(std::make_unique<TimerManager>()),
      coroutines_(std::make_unique<CoroutineScheduler>()),
      saveHealth_(std::make_unique<SaveHealth>()),
      settings_(std::make_unique<StoredSettings>(std::filesystem::path())),
      saveFile_(std::make_unique<SaveFile>(std::filesystem::path())) {
    if (current_) {
        throw std::logic_error("only one engine runtime may exist at a time");
    }
    // Assigned only after the check, so a refused second runtime leaves the first one registered.
    // The services built below can already reach this runtime through Current().
    current_ = this;
    physics_ = std::make_unique<PhysicsSystem>();
    tweens_ = std::make_unique<TweenManager>();
    SetCurrentTweens(tweens_.get());
    eventSystem_ = std::make_unique<EventSystem>(*this);
}

Runtime::~Runtime() {
    // Objects go first, because their OnDisable and OnDestroy callbacks may still use the services
    // and Current(). Storage is flushed after that, so values written by those callbacks are
    // included.
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        while (!scene->roots_.empty()) {
            DestroyImmediate(scene->roots_.back());
        }
    }
    coroutines_->Clear();
    timers_->Clear();
    eventSystem_.reset();
    SetCurrentTweens(nullptr);
    tweens_.reset();
    physics_.reset();
    FlushStorage();
    current_ = nullptr;
}

void Runtime::OpenStorage(const std::filesystem::path& dataDir) {
    // Old reports are cleared and both stores are connected to saveHealth_ before they open, so a
    // problem met while opening has somewhere to go.
    saveHealth_->Clear();
    settings_->ReportTo(saveHealth_.get());
    saveFile_->ReportTo(saveHealth_.get());
    settings_->Open(dataDir / "prefs.xml");
    saveFile_->Open(dataDir / "save.json");
    std::string error;
    if (!CheckFolderWritable(dataDir, &error)) {
        spdlog::error("the data folder cannot be written, progress will not be saved: {}", error);
        saveHealth_->Report(settings_->Path().string(), false, error);
    }
}

bool Runtime::FlushStorage() {
    // Each flush gets its own variable because joining the two calls with && would skip the save
    // file whenever the settings failed.
    const bool settingsSaved = settings_->Flush();
    const bool fileSaved = saveFile_->Flush();
    return settingsSaved && fileSaved;
}

Runtime& Runtime::Current() {
    if (!current_) {
        throw std::logic_error("no engine runtime exists");
    }
    return *current_;
}

// Gives null when no runtime exists, where Current throws.
Runtime* Runtime::TryCurrent() {
    return current_;
}

// --- objects -------------------------------------------------------------------------------

GameObject& Runtime::NewObject(std::string name, Transform* parent, bool constructing) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& object = *owned;
    // The index must always equal the object's position in objects_; RemoveFromStore uses it to
    // find the object without a search.
    object.storeIndex_ = objects_.size();
    object.constructing_ = constructing;
    objects_.push_back(std::move(owned));

    // The transform is inserted directly rather than through Attach, so no callback runs before
    // the parent and scene are set. Its callbacks_ stays 0, so it never enters an update list.
    auto transform = std::unique_ptr<Transform>(new Transform());
    object.transform_ = transform.get();
    transform->gameObject_ = &object;
    transform->exactType_ = TypeKeyOf<Transform>();
    object.components_.push_back(std::move(transform));

    if (parent) {
        object.scene_ = parent->gameObject().scene_;
        object.transform_->parent_ = parent;
        parent->children_.push_back(object.transform_);
    } else {
        object.scene_ = activeScene_.get();
        activeScene_->roots_.push_back(&object);
    }
    if (!constructing) {
        Activate(object);
    }
    return object;
}

GameObject& Runtime::CreateGameObject(std::string name, Transform* parent) {
    // A child made under a parent that is still being constructed is deferred too, and wakes when
    // EndConstruction reaches it.
    return NewObject(std::move(name), parent, parent && parent->gameObject().constructing_);
}

GameObject& Runtime::BeginConstruction(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, true);
}

GameObject& Runtime::CreateChildUnderConstruction(std::string name, Transform& parent) {
    return NewObject(std::move(name), &parent, true);
}

void Runtime::EndConstruction(GameObject& root) {
    auto clear = [](auto& self, GameObject& object) -> void {
        object.constructing_ = false;
        for (Transform* child : object.transform_->children_) {
            self(self, child->gameObject());
        }
    };
    // The flag must be cleared in the whole subtree before activation starts, since Activate
    // counts an object with constructing_ set as inactive and would leave its branch asleep.
    clear(clear, root);
    Activate(root);
}

void Runtime::Activate(GameObject& object) {
    const Transform* parent = object.transform_->parent_;
    const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
    // A child set active under an inactive parent still computes false here, which equals its old
    // state, so nothing happens. When the parent is activated later, the child loop below reaches
    // it and computes true.
    const bool active =
        object.activeSelf_ && parentActive && !object.constructing_ && !object.destroying_;
    if (active == object.activeInHierarchy_) {
        return;
    }
    // Stored before the loops because RefreshComponent and the children's own Activate calls read
    // it.
    object.activeInHierarchy_ = active;
    const Ref<GameObject> self(&object);
    // Callbacks may remove the component or child just visited; step on only when it is still
    // in its place, so that its next sibling is not skipped.
    auto& components = object.components_;
    for (std::size_t i = 0; self && i < components.size();) {
        Component* component = components[i].get();
        RefreshComponent(*component);
        if (self && i < components.size() && components[i].get() == component) {
            ++i;
        }
    }
    if (!self) {  // a component destroyed its own object
        return;
    }
    auto& children = object.transform_->children_;
    for (std::size_t i = 0; self && i < children.size();) {
        Transform* child = children[i];
        Activate(child->gameObject());
        if (self && i < children.size() && children[i] == child) {
            ++i;
        }
    }
}

// Brings a component's callbacks in line with its current flags, and can be called again at any
// time; when nothing has changed it does nothing.
void Runtime::RefreshComponent(Component& component) {
    GameObject& object = *component.gameObject_;
    const Ref<Component> self(&component);
    // Awake depends on the object being active and not on enabled_, so a disabled component is
    // awoken too. The flag is set before the call so that a nested refresh from inside Awake
    // cannot run it twice.
    if (object.activeInHierarchy_ && !component.awoken_ && !component.destroying_) {
        component.awoken_ = true;
        component.Awake();
        if (!self) {
            return;
        }
    }
    // Worked out after Awake, which may have disabled the component or deactivated its object.
    const bool shouldBeLive =
        object.activeInHierarchy_ && component.enabled_ && !component.destroying_;
    if (shouldBeLive && !component.live_) {
        // Both branches change live_ and the lists before the callback. An OnEnable that disables
        // its own component therefore gets its OnDisable from the nested refresh.
        component.live_ = true;
        Enlist(component);
        component.OnEnable();
    } else if (!shouldBeLive && component.live_) {
        component.live_ = false;
        Delist(component);
        coroutines_->StopAll(component);
        component.OnDisable();
    }
}

void Runtime::Enlist(Component& component) {
    // A component that has not started only waits in startQueue_, and RunStarts enlists it after
    // Start, which keeps Update from running first. queuedForStart_ prevents a second entry when
    // it is switched off and on while waiting.
    if (!component.started_) {
        if (!component.queuedForStart_) {
            component.queuedForStart_ = true;
            startQueue_.emplace_back(&component);
        }
        return;
    }
    // This array is indexed by list number, so its order must follow that of the List values. An
    // index of -1 means the component is not in that list, so enlisting twice adds nothing.
    constexpr std::uint8_t kFlags[kListCount] = {kCallsUpdate, kCallsFixedUpdate, kCallsLateUpdate};
    for (int list = 0; list < kListCount; ++list) {
        if ((component.callbacks_ & kFlags[list]) && component.listIndex_[list] < 0) {
            component.listIndex_[list] = static_cast<std::int32_t>(lists_[list].size());
            lists_[list].push_back(&component);
        }
    }
}

void Runtime::Delist(Component& component) {
    for (int list = 0; list < kListCount; ++list) {
        if (const std::int32_t index = component.listIndex_[list]; index >= 0) {
            // The entry is nulled rather than erased, so the position of a running RunList and the
            // listIndex_ values of other components stay right until compaction.
            lists_[list][static_cast<std::size_t>(index)] = nullptr;
            component.listIndex_[list] = -1;
            listDirty_[list] = true;
        }
    }
}

void Runtime::RunList(List list, void (Component::*callback)()) {
    ++iterating_[list];
    // The size is fixed up front, so components enlisted by a callback wait for the next run of
    // this list. Entries are read by index each time because push_back can move the buffer.
    const std::size_t count = lists_[list].size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* component = lists_[list][i]) {
            (component->*callback)();
        }
    }
    --iterating_[list];
    CompactList(list);
}

void Runtime::CompactList(List list) {
    // An outer run of the same list may still be walking it by position, so compaction waits for
    // the outermost one to end.
    if (!listDirty_[list] || iterating_[list] > 0) {
        return;
    }
    auto& components = lists_[list];
    std::size_t out = 0;
    // Packs in place and keeps the order: from [A, null, C], A stays at 0, C moves to 1 and the
    // size becomes 2. The write position never passes the read position, so no unread entry is
    // lost.
    for (Component* component : components) {
        if (component) {
            component->listIndex_[list] = static_cast<std::int32_t>(out);
            components[out++] = component;
        }
    }
    components.resize(out);
    listDirty_[list] = false;
}

void Runtime::RunStarts() {
    // Components enabled during these Starts wait for the next frame's pass.
    std::swap(startBatch_, startQueue_);
    for (Ref<Component>& ref : startBatch_) {
        Component* component = ref.Get();
        if (!component) {
            continue;
        }
        // Cleared even when Start is then skipped, so a component disabled while waiting can queue
        // again once it is enabled.
        component->queuedForStart_ = false;
        if (!component->live_ || component->started_) {
            continue;
        }
        component->started_ = true;
        component->Start();
        // Start may have destroyed or disabled the component. A disabled one is enlisted directly
        // by its next enable, because started_ is now set.
        if (ref && component->live_) {
            Enlist(*component);
        }
    }
    startBatch_.clear();
}

// The due time is on the scaled clock, so a delay does not run down while the time scale is 0. An
// object queued twice is destroyed once, as its Ref reads null by the second entry.
void Runtime::Destroy(GameObject* object, float delay) {
    if (object && !object->destroying_) {
        destroyQueue_.push_back({Ref<GameObject>(object), nullptr, time_.time + delay});
    }
}

void Runtime::Destroy(Component* component) {
    if (component && !component->destroying_) {
        destroyQueue_.push_back({nullptr, Ref<Component>(component), time_.time});
    }
}

void Runtime::DestroyImmediate(Component* component) {
    if (!component || component->destroying_ || component == component->gameObject_->transform_) {
        return;
    }
    const Ref<Component> self(component);
    // Set before the refresh, which then sees a component that should not be live and runs
    // OnDisable. It also turns a nested DestroyImmediate on the same component into a no-op.
    component->destroying_ = true;
    ++component->gameObject_->componentsVersion_;
    RefreshComponent(*component);
    if (self && component->awoken_) {
        component->OnDestroy();
    }
    auto& components = component->gameObject_->components_;
    const auto it = std::find_if(components.begin(), components.end(),
                                 [component](const auto& c) { return c.get() == component; });
    if (it != components.end()) {
        // Ownership leaves the vector before the erase, so the destructor runs when components_ no
        // longer contains the component.
        std::unique_ptr<Component> doomed = std::move(*it);
        components.erase(it);
        ++component->gameObject_->componentsVersion_;
    }
}

void Runtime::DestroyImmediate(GameObject* object) {
    if (!object || object->destroying_) {
        return;
    }
    Transform* parent = object->transform_->parent_;
    Scene* scene = object->scene_;
    // DestroyTree ends the handles but keeps this object's memory, so it can still be looked up
    // and unlinked below; RemoveFromStore is what frees it.
    DestroyTree(*object);
    if (parent) {
        auto& siblings = parent->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), object->transform_));
    } else {
        auto& roots = scene->roots_;
        roots.erase(std::find(roots.begin(), roots.end(), object));
    }
    RemoveFromStore(*object);
}

void Runtime::DestroyTree(GameObject& object) {
    object.destroying_ = true;
    // Children first; each unlinks and frees itself.
    while (!object.transform_->children_.empty()) {
        GameObject& child = object.transform_->children_.front()->gameObject();
        object.transform_->children_.erase(object.transform_->children_.begin());
        DestroyTree(child);
        RemoveFromStore(child);
    }
    const bool wasActive = object.activeInHierarchy_;
    object.activeInHierarchy_ = false;
    if (wasActive) {
        // Every live component gets OnDisable before the first OnDestroy below. The loops use an
        // index because a callback may add a component and move the vector's storage.
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            Component& component = *object.components_[i];
            if (component.live_) {
                component.live_ = false;
                Delist(component);
                coroutines_->StopAll(component);
                component.OnDisable();
            }
        }
    }
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        component.destroying_ = true;
        // GetComponent skips a component once destroying_ is set, so the version has to move with
        // it for callers that keep a lookup result.
        ++object.componentsVersion_;
        if (component.awoken_) {
            component.OnDestroy();
        }
    }
    // Handles die only after the OnDestroy calls, so Refs to this object still resolve inside
    // them. The later release in ~Object finds the id dead and does nothing.
    for (auto& component : object.components_) {
        component->ReleaseHandle();
    }
    object.ReleaseHandle();
}

void Runtime::RemoveFromStore(GameObject& object) {
    const std::size_t index = object.storeIndex_;
    // The last object fills the gap, so order is not kept: of five objects, removing index 1 puts
    // the one from index 4 there. The reference passed in is dead after pop_back.
    if (index != objects_.size() - 1) {
        std::swap(objects_[index], objects_.back());
        objects_[index]->storeIndex_ = index;
    }
    objects_.pop_back();
}

void Runtime::FlushDestroys() {
    std::size_t kept = 0;
    // Destroy callbacks may queue more destroys; those wait for the next frame.
    const std::size_t count = destroyQueue_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Moved out first because the destroy callbacks may queue more entries and reallocate
        // destroyQueue_.
        PendingDestroy pending = std::move(destroyQueue_[i]);
        if (pending.at > time_.time + 1e-9) {
            // Entries not yet due slide forward: of [due, later, due] the middle one moves to
            // index 0, and the erase below drops indexes 1 and 2 while entries queued meanwhile
            // survive.
            destroyQueue_[kept++] = std::move(pending);
            continue;
        }
        if (GameObject* object = pending.object.Get()) {
            DestroyImmediate(object);
        } else if (Component* component = pending.component.Get()) {
            DestroyImmediate(component);
        }
    }
    destroyQueue_.erase(destroyQueue_.begin() + static_cast<std::ptrdiff_t>(kept),
                        destroyQueue_.begin() + static_cast<std::ptrdiff_t>(count));
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    // Scenes list only roots, so the request moves the whole tree that contains the object.
    GameObject& root = object.transform_->root().gameObject();
    if (root.scene_ == persistentScene_.get()) {
        return;
    }
    auto& roots = root.scene_->roots_;
    roots.erase(std::find(roots.begin(), roots.end(), &root));
    persistentScene_->roots_.push_back(&root);
    MoveToScene(root, *persistentScene_);
}

void Runtime::MoveToScene(GameObject& object, Scene& scene) {
    // scene_ must agree with the root list, because DestroyImmediate uses it to choose the list a
    // root is erased from and new children copy it.
    object.scene_ = &scene;
    for (Transform* child : object.transform_->children_) {
        MoveToScene(child->gameObject(), scene);
    }
}

GameObject* Runtime::FindGameObject(std::string_view name) const {
    auto search = [name](auto& self, GameObject& object) -> GameObject* {
        // An inactive object hides its whole subtree from the search.
        if (!object.activeInHierarchy_) {
            return nullptr;
        }
        if (object.name_ == name) {
            return &object;
        }
        for (Transform* child : object.transform_->children_) {
            if (GameObject* found = self(self, child->gameObject())) {
                return found;
            }
        }
        return nullptr;
    };
    // The active scene is searched before the persistent one, depth first, and the first match
    // wins when names repeat.
    for (const Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (GameObject* root : scene->roots_) {
            if (GameObject* found = search(search, *root)) {
                return found;
            }
        }
    }
    return nullptr;
}

// --- scenes --------------------------------------------------------------------------------

void Runtime::SetSceneSource(std::unique_ptr<SceneSource> source) {
    sceneSource_ = std::move(source);
}

bool Runtime::LoadSceneAsync(const std::string& name) {
    if (!sceneSource_ || !sceneSource_->Exists(name)) {
        spdlog::error("scene '{}' cannot be loaded: no such scene", name);
        return false;
    }
    // A second request before the load replaces the first, while an unknown name is refused above
    // and leaves an earlier request standing.
    pendingScene_ = name;
    pendingSceneFrame_ = time_.frameCount;
    return true;
}

void Runtime::FinishSceneLoad() {
    // A request made in frame 10 is passed over at the end of that frame and carried out at the
    // end of frame 11.
    if (pendingScene_.empty() || time_.frameCount <= pendingSceneFrame_) {
        return;
    }
    // The request is taken before anything is destroyed, so a LoadSceneAsync made by the old
    // objects' callbacks or during Build is kept for a later frame.
    const std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    while (!activeScene_->roots_.empty()) {
        DestroyImmediate(activeScene_->roots_.back());
    }
    activeScene_->name_ = name;
    if (!sceneSource_->Build(name)) {
        spdlog::error("scene '{}' was only partly built", name);
    }
    sceneBuiltFrame_ = time_.frameCount;
}

// --- frame ---------------------------------------------------------------------------------

void Runtime::RunFixedSteps() {
    if (time_.timeScale <= 0.f) {
        return;
    }
    time_.fixedAccumulator += time_.deltaTime;
    int steps = 0;
    // With a fixed step of 0.02 and a frame of 0.05, two steps run and 0.01 carries over. The
    // tolerance lets a step run when rounding leaves the accumulator just short.
    while (time_.fixedAccumulator + 1e-7 >= time_.fixedDeltaTime) {
        if (++steps > kMaxFixedStepsPerFrame) {
            time_.fixedAccumulator = 0.0;
            break;
        }
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        // While this is set, Time::deltaTime returns the fixed step, both in FixedUpdate and in
        // anything the physics step calls.
        time_.inFixedStep = true;
        RunList(kFixedList, &Component::FixedUpdate);
        physics_->Step(time_.fixedDeltaTime);
        time_.inFixedStep = false;
    }
}

void Runtime::Frame(float realDeltaSeconds) {
    TimeState& t = time_;
    ++t.frameCount;
    // A frame time or time scale that is not a finite number counts as no time, so one bad
    // reading cannot carry a NaN or an infinity into every clock, timer and step after it.
    const float real = std::isfinite(realDeltaSeconds) ? realDeltaSeconds : 0.f;
    const float scale = std::isfinite(t.timeScale) ? std::max(t.timeScale, 0.f) : 0.f;
    // A long stall is cut short: with a maximum of 0.1, a frame of 2 seconds counts as 0.1, and a
    // negative reading counts as 0.
    t.unscaledDeltaTime = std::clamp(real, 0.f, t.maximumDeltaTime);
    t.deltaTime = t.unscaledDeltaTime * scale;
    t.unscaledTime += t.unscaledDeltaTime;
    t.time += t.deltaTime;

    // Audio runs on real time first, so a clip started during a frame's updates reads as
    // finished from the first frame at which its length has passed, even while paused.
    eventSystem_->Tick();
    AudioSystem::Tick(t.unscaledDeltaTime);
    // Fixed steps come before RunStarts, so a newly enabled component gets Start and its first
    // Update in the same frame but its first FixedUpdate in a later one.
    RunFixedSteps();
    RunStarts();
    RunList(kUpdateList, &Component::Update);
    timers_->Tick(t);
    coroutines_->Tick(t);
    tweens_->Tick(t);
    AnimatorSystem::Tick(t.deltaTime);
    RunList(kLateList, &Component::LateUpdate);
    // Drawing comes before FlushDestroys, so objects queued for destruction during this frame
    // still exist when it runs.
    if (renderStep_) {
        renderStep_();
    }
    FlushDestroys();
    FinishSceneLoad();
    settings_->Pump(std::chrono::steady_clock::now());
    input_->EndFrame();
}

// --- static clock --------------------------------------------------------------------------

float Time::deltaTime() {
    const TimeState& t = Runtime::Current().time();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return Runtime::Current().time().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return Runtime::Current().time().fixedDeltaTime;
}
float Time::timeScale() {
    return Runtime::Current().time().timeScale;
}
void Time::SetTimeScale(float scale) {
    // The current frame's deltaTime is already computed, so a new scale reaches it in the next
    // Frame. Negative values become 0; a NaN passes through std::max, and Frame counts it as 0.
    Runtime::Current().time().timeScale = std::max(scale, 0.f);
}
double Time::time() {
    return Runtime::Current().time().time;
}
double Time::unscaledTime() {
    return Runtime::Current().time().unscaledTime;
}
int Time::frameCount() {
    return Runtime::Current().time().frameCount;
}
int Time::targetFrameRate() {
    return Runtime::Current().time().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    Runtime::Current().time().targetFrameRate = fps;
}

}  // namespace engine
