/*
 * Creates UI panels from templates on first use, keeps one per type for reuse and tracks the
 * entered ones on a stack. The static functions work on one shared instance. PushPanel pauses the
 * old top and enters the new panel, PopPanel exits the top and resumes the one below, and
 * ClosePanel takes a panel out at any depth. Panels are held by Ref and may be destroyed
 * elsewhere, so dead entries are dropped before the stack is read.
 */
#include "game/ui/UIPanelManager.h"

#include <algorithm>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "game/core/AssetsLoader.h"
#include "game/ui/BasePanel.h"

namespace game {

UIPanelManager::UIPanelManager() {
    for (const auto& [type, name] : kUIPanelTypes) {
        panelPathDict.emplace(type, fmt::format("UIPanel/{}", name));
    }
}

UIPanelManager& UIPanelManager::Instance() {
    static UIPanelManager instance;
    return instance;
}

void UIPanelManager::OnInit() {
    UIPanelManager& self = Instance();
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::GameObject* const root = runtime.FindGameObject("UIPanel");
    if (!root) {
        spdlog::error("UIPanelManager: the scene has no active object \"UIPanel\"");
        return;
    }
    // Keeps the canvas and the panels created under it across scene loads.
    runtime.DontDestroyOnLoad(*root);
    engine::Transform* const canvas = root->transform().Find("Canvas");
    if (!canvas) {
        spdlog::error("UIPanelManager: \"UIPanel\" has no child \"Canvas\"");
        return;
    }
    self.m_CanvasTransform = canvas;
    self.m_CanvasFrontTransform = canvas->Find("Front");
    // A missing front layer or camera is logged but does not stop the setup; the getter for it
    // then returns null.
    if (!self.m_CanvasFrontTransform) {
        spdlog::error("UIPanelManager: the canvas has no child \"Front\"");
    }
    const engine::Transform* const cameraNode = canvas->Find("UICamera");
    self.uiCamera = cameraNode ? cameraNode->gameObject().GetComponent<engine::Camera>() : nullptr;
    if (!self.uiCamera) {
        spdlog::error("UIPanelManager: the canvas has no child \"UICamera\" with a camera");
    }
}

engine::Transform& UIPanelManager::CanvasTransform() {
    if (engine::Transform* const canvas = m_CanvasTransform.Get()) {
        return *canvas;
    }
    engine::Runtime& runtime = engine::Runtime::Current();
    // Checked first so that OnInit logs no error in a scene without the UI. OnInit can still fail
    // for want of a "Canvas" child, hence the second look below.
    if (runtime.FindGameObject("UIPanel")) {
        OnInit();
        if (engine::Transform* const canvas = m_CanvasTransform.Get()) {
            return *canvas;
        }
    }
    spdlog::warn("UIPanelManager: no UI canvas; using a new empty \"Canvas\" object");
    // This canvas has no layer containers, so CreatePanel still returns null on it, with an error.
    engine::GameObject& canvas = runtime.CreateGameObject("Canvas");
    runtime.DontDestroyOnLoad(canvas);
    m_CanvasTransform = &canvas.transform();
    return canvas.transform();
}

BasePanel* UIPanelManager::GetPanel(UIPanelType panelType, UIPanelLayer uiPanelLayer) {
    // An existing panel stays in the layer it was created in; uiPanelLayer counts only for a new
    // one.
    if (BasePanel* const panel = GetPanelNoIns(panelType)) {
        return panel;
    }
    return Instance().CreatePanel(panelType, uiPanelLayer);
}

BasePanel* UIPanelManager::CreatePanel(UIPanelType panelType, UIPanelLayer uiPanelLayer) {
    const auto path = panelPathDict.find(panelType);
    if (path == panelPathDict.end()) {
        spdlog::error("UIPanelManager: {} is not a panel type", static_cast<int>(panelType));
        return nullptr;
    }
    const std::string_view layerName = UIPanelLayerName(uiPanelLayer);
    engine::Transform* const container =
        layerName.empty() ? nullptr : CanvasTransform().Find(layerName);
    if (!container) {
        spdlog::error("UIPanelManager: no layer container \"{}\" ({}) under the canvas for {}",
                      layerName, static_cast<int>(uiPanelLayer), UIPanelTypeName(panelType));
        return nullptr;
    }
    const engine::Prefab* const prefab = AssetsLoader::Load<engine::Prefab>(path->second);
    if (!prefab) {
        spdlog::error("UIPanelManager: no screen template \"{}\" for {}", path->second,
                      UIPanelTypeName(panelType));
        return nullptr;
    }
    engine::GameObject& object = engine::Instantiate(*prefab, container);
    // Created hidden, as showing is left to OnEnter. It is registered only after the check below,
    // so a failed creation leaves no entry.
    object.SetActive(false);
    BasePanel* const panel = object.GetComponent<BasePanel>();
    if (!panel) {
        spdlog::error("UIPanelManager: the root of screen template \"{}\" has no panel component",
                      path->second);
        object.runtime().Destroy(&object);
        return nullptr;
    }
    panelDict[panelType] = panel;
    return panel;
}

void UIPanelManager::DropDeadPanels() {
    const auto dropped = std::erase_if(
        panelStack, [](const engine::Ref<BasePanel>& panel) { return panel == nullptr; });
    if (dropped > 0) {
        spdlog::warn("UIPanelManager: {} destroyed panel(s) left the stack", dropped);
    }
}

BasePanel* UIPanelManager::PushPanel(UIPanelType panelType, UIPanelLayer uiPanelLayer) {
    // This also pauses the pushed panel itself if it is already on top, as when the tutorial shows
    // the step after the quest.
    if (BasePanel* const top = GetTopPanel()) {
        top->OnPause();
    }
    BasePanel* const panel = GetPanel(panelType, uiPanelLayer);
    if (!panel) {
        return nullptr;
    }
    std::vector<engine::Ref<BasePanel>>& stack = Instance().panelStack;
    // A panel already on the stack keeps its place and is only entered again, so none is listed
    // twice.
    if (std::find(stack.begin(), stack.end(), panel) == stack.end()) {
        stack.emplace_back(panel);
    }
    // Runs once the panel is on the stack, because a panel may close itself in OnEnter, as a
    // skipped tutorial step does, and ClosePanel has to find it there.
    panel->OnEnter();
    return panel;
}

void UIPanelManager::Preload(UIPanelType panelType) {
    const UIPanelManager& self = Instance();
    const auto path = self.panelPathDict.find(panelType);
    // With a live panel no load is needed, as GetPanel would return that one.
    if (path != self.panelPathDict.end() && !GetPanelNoIns(panelType)) {
        AssetsLoader::Load<engine::Prefab>(path->second);
    }
}

void UIPanelManager::PopPanel() {
    UIPanelManager& self = Instance();
    self.DropDeadPanels();
    if (self.panelStack.empty()) {
        return;
    }
    // Copied because pop_back destroys the entry. Popping before OnExit means that code run from
    // there no longer finds this panel on the stack.
    const engine::Ref<BasePanel> top = self.panelStack.back();
    self.panelStack.pop_back();
    top->OnExit();
    if (BasePanel* const next = GetTopPanel()) {
        next->OnResume();
    }
}

void UIPanelManager::ClosePanel(BasePanel& panel) {
    UIPanelManager& self = Instance();
    self.DropDeadPanels();
    std::vector<engine::Ref<BasePanel>>& stack = self.panelStack;
    const auto found = std::find(stack.begin(), stack.end(), &panel);
    if (found == stack.end()) {
        panel.OnExit();
        return;
    }
    // Only the top panel has one below it waiting for OnResume; from deeper in the stack it is
    // just taken out.
    if (found + 1 == stack.end()) {
        PopPanel();
        return;
    }
    stack.erase(found);
    panel.OnExit();
}

void UIPanelManager::PopAllPanel() {
    const int count = GetActivePanelCount();
    // With A, B and C on the stack, C exits, B resumes and exits, then A does. The count is fixed
    // beforehand, so panels pushed meanwhile do not lengthen the loop.
    for (int i = 0; i < count; ++i) {
        PopPanel();
    }
}

BasePanel* UIPanelManager::GetTopPanel() {
    UIPanelManager& self = Instance();
    self.DropDeadPanels();
    return self.panelStack.empty() ? nullptr : self.panelStack.back().Get();
}

int UIPanelManager::GetActivePanelCount() {
    UIPanelManager& self = Instance();
    self.DropDeadPanels();
    return static_cast<int>(self.panelStack.size());
}

BasePanel* UIPanelManager::GetPanelNoIns(UIPanelType panelType) {
    const auto& dict = Instance().panelDict;
    const auto found = dict.find(panelType);
    return found == dict.end() ? nullptr : found->second.Get();
}

bool UIPanelManager::UIIsOpened(UIPanelType panelType) {
    // True from the first creation until Dispose, even while the panel is hidden.
    return Instance().panelDict.contains(panelType);
}

engine::Transform* UIPanelManager::GetFrontTranform() {
    return Instance().m_CanvasFrontTransform.Get();
}

engine::Camera* UIPanelManager::UICamera() {
    return Instance().uiCamera.Get();
}

void UIPanelManager::Dispose() {
    UIPanelManager& self = Instance();
    for (const auto& [type, registered] : self.panelDict) {
        if (BasePanel* const panel = registered.Get()) {
            // No OnExit is called here; the canvas and camera stay known for panels created later.
            panel->runtime().Destroy(&panel->gameObject());
        }
    }
    self.panelDict.clear();
    self.panelStack.clear();
}

void UIPanelManager::ResetForTests() {
    // Forgets the canvas too, so the next CanvasTransform call looks for it again. Objects in the
    // scene are not destroyed.
    Instance() = UIPanelManager();
}

}  // namespace game
