#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/UIPanelLayer.h"
#include "game/ui/UIPanelType.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class BasePanel;

// Creates every screen from its template "UIPanel/<type name>" on first use, keeps it for the
// life of the process, and keeps the stack of open panels (top = front-most). Screens are opened
// and closed only through it:
//   push: OnPause on the current top; create the panel if needed; push it unless it is already
//         somewhere on the stack (the order then stays); OnEnter on it in every case;
//   pop:  pop the top and OnExit on it; OnResume on the new top, if any.
// A missing template, layer container or canvas is logged and yields null; callers cope.
// Main thread only.
class UIPanelManager {
public:
    static UIPanelManager& Instance();

    // Binds the scene object "UIPanel" (kept across scene loads), its child "Canvas", the canvas
    // child "Front" and the camera on the canvas child "UICamera".
    static void OnInit();

    // The UI canvas; when there is none, the one OnInit would find, else a new empty object
    // "Canvas" kept across scene loads.
    engine::Transform& CanvasTransform();

    // The registered panel (the layer is then ignored), else a new one from its template under
    // the layer's container, hidden and not pushed. Null, after a logged error, when it cannot
    // be made.
    static BasePanel* GetPanel(UIPanelType panelType, UIPanelLayer uiPanelLayer);
    static BasePanel* PushPanel(UIPanelType panelType, UIPanelLayer uiPanelLayer);
    // Reads a screen's template ahead, so that making the panel later only instantiates it; a
    // template that does not load is logged now and the panel's making fails as it would.
    static void Preload(UIPanelType panelType);
    static void PopPanel();
    // Takes `panel` off the stack wherever it stands, with OnExit on it and OnResume on the new
    // top when it was the top; a panel that is not on the stack only gets OnExit. A screen that
    // closes itself uses this, so that it never pops a screen opened over it.
    static void ClosePanel(BasePanel& panel);
    static void PopAllPanel();
    static BasePanel* GetTopPanel();
    static int GetActivePanelCount();
    // The registered panel or null; never creates one.
    static BasePanel* GetPanelNoIns(UIPanelType panelType);
    // Whether the panel has been created at any time (until Dispose), shown or not.
    static bool UIIsOpened(UIPanelType panelType);
    // Parent of flying coins, skill icons and tips.
    static engine::Transform* GetFrontTranform();
    // The camera that renders the UI; null before OnInit finds it.
    static engine::Camera* UICamera();

    // Destroys every registered panel still alive and forgets them all; the stack is emptied
    // too, since it could only hold destroyed panels.
    static void Dispose();
    // Forgets everything, destroying nothing: for tests that run one engine runtime after
    // another in the same process.
    static void ResetForTests();

private:
    UIPanelManager();

    BasePanel* CreatePanel(UIPanelType panelType, UIPanelLayer uiPanelLayer);
    void DropDeadPanels();

    std::vector<engine::Ref<BasePanel>> panelStack;
    std::map<UIPanelType, engine::Ref<BasePanel>> panelDict;
    std::map<UIPanelType, std::string> panelPathDict;
    engine::Ref<engine::Transform> m_CanvasTransform;
    engine::Ref<engine::Transform> m_CanvasFrontTransform;
    engine::Ref<engine::Camera> uiCamera;
};

}  // namespace game
