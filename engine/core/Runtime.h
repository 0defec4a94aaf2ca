#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/InplaceFunction.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class CoroutineScheduler;
class EventSystem;
class Input;
class PhysicsSystem;
class SaveFile;
class SaveHealth;
class StoredSettings;
class TimerManager;
class TweenManager;

// The world every game component runs in: owns the objects and scenes, runs the frame in a fixed
// order, and holds the per-world services. One runtime is current at a time.
//
// Frame order: input (UI events) -> audio -> fixed steps (FixedUpdate, then the physics step with
// its trigger callbacks) -> Start of new components -> Update -> timers -> coroutines -> tweens ->
// animators (with their events) -> LateUpdate -> render -> deferred destroys -> finished scene
// loads -> stored settings written when due.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent();

    // Objects. New objects go to the active scene (or under parent).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame (or after delay seconds of scaled time).
    void Destroy(GameObject* object, float delay = 0.f);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    void DontDestroyOnLoad(GameObject& object);

    // Creation of a hierarchy whose Awake/OnEnable wait until the whole tree exists.
    GameObject& BeginConstruction(std::string name, Transform* parent = nullptr);
    GameObject& CreateChildUnderConstruction(std::string name, Transform& parent);
    void EndConstruction(GameObject& root);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& object : objects_) {
            if (object->destroying_ || (!includeInactive && !object->activeInHierarchy_)) {
                continue;
            }
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& object : objects_) {
            if (!object->destroying_ && (includeInactive || object->activeInHierarchy_)) {
                object->GetComponents(out);
            }
        }
    }
    // First active root-or-child object with that name, in scene order.
    GameObject* FindGameObject(std::string_view name) const;
    std::size_t objectCount() const { return objects_.size(); }

    // Scenes.
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }
    void SetSceneSource(std::unique_ptr<SceneSource> source);
    SceneSource* sceneSource() const { return sceneSource_.get(); }
    // Completes at the end of a later frame: the old scene's objects are destroyed, then the new
    // scene is built. An unknown scene is refused (logged) and the current scene stays.
    bool LoadSceneAsync(const std::string& name);
    bool isLoadingScene() const { return !pendingScene_.empty(); }
    // From LoadSceneAsync until the frame after the new scene was built, the one that wakes and
    // starts its objects: frames that only carry a load forward.
    bool inSceneLoad() const {
        return isLoadingScene() || (sceneBuiltFrame_ > 0 && sceneBuiltFrame_ == time_.frameCount);
    }

    // Frame.
    void Frame(float realDeltaSeconds);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // Services.
    Input& input() { return *input_; }
    TimerManager& timers() { return *timers_; }
    CoroutineScheduler& coroutines() { return *coroutines_; }
    PhysicsSystem& physics() { return *physics_; }
    TweenManager& tweens() { return *tweens_; }
    EventSystem& eventSystem() { return *eventSystem_; }

    // The player's stored settings and keyed save file. Until OpenStorage runs they live in
    // memory only. The settings are written a moment after each change (pumped every frame)
    // and by FlushStorage, which the program calls on suspend and on quit.
    // OpenStorage also checks that the folder takes files and reports a failure to saveHealth()
    // at once. FlushStorage is true when everything reached storage.
    void OpenStorage(const std::filesystem::path& dataDir);
    StoredSettings& settings() { return *settings_; }
    SaveFile& saveFile() { return *saveFile_; }
    bool FlushStorage();
    // Whether the stores' latest writes held; a failing one is retried as play goes on.
    SaveHealth& saveHealth() { return *saveHealth_; }

    // Asks the program to end after the current frame (the game's quit buttons).
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The front end's drawing, run after LateUpdate; it reads the scene and changes nothing.
    using RenderStep = InplaceFunction<void(), 32>;
    void SetRenderStep(RenderStep step) { renderStep_ = std::move(step); }

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;

    enum List { kUpdateList, kFixedList, kLateList, kListCount };

    GameObject& NewObject(std::string name, Transform* parent, bool constructing);
    void Activate(GameObject& object);  // recompute activeInHierarchy down the tree
    void RefreshComponent(Component& component);
    void Enlist(Component& component);
    void Delist(Component& component);
    void RunList(List list, void (Component::*callback)());
    void CompactList(List list);
    void RunStarts();
    void RunFixedSteps();
    void FlushDestroys();
    void FinishSceneLoad();
    void MoveToScene(GameObject& object, Scene& scene);
    void DestroyTree(GameObject& object);
    void RemoveFromStore(GameObject& object);

    static Runtime* current_;

    TimeState time_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::unique_ptr<SceneSource> sceneSource_;
    std::string pendingScene_;
    int pendingSceneFrame_ = 0;
    // The frame at whose end the last scene was built (0: none yet).
    int sceneBuiltFrame_ = 0;

    std::vector<Component*> lists_[kListCount];
    bool listDirty_[kListCount] = {};
    int iterating_[kListCount] = {};
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startBatch_;

    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double at = 0.0;
    };
    std::vector<PendingDestroy> destroyQueue_;

    std::unique_ptr<Input> input_;
    std::unique_ptr<TimerManager> timers_;
    std::unique_ptr<CoroutineScheduler> coroutines_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<EventSystem> eventSystem_;
    std::unique_ptr<SaveHealth> saveHealth_;
    std::unique_ptr<StoredSettings> settings_;
    std::unique_ptr<SaveFile> saveFile_;
    bool quitRequested_ = false;
    RenderStep renderStep_;
};

}  // namespace engine
