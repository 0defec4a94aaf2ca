#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A 3D figure shown in a UI rectangle, such as a skin preview: the renderer draws the enabled
// meshes of the active objects below `figure` from a camera of its own that looks at the
// figure's front, over what the UI has drawn before it and under what comes after. The figure's
// own transform (a turn about its up axis, say) shows as it is. The figure objects are put on
// the UI layer, which the world camera leaves out.
class ModelView final : public Graphic {
public:
    static constexpr int kUiLayer = 5;

    ModelView() : Graphic(GraphicKind::kModel) { SetRaycastTarget(false); }

    void Awake() override;

    Ref<Transform> figure;
    // The camera stands this far in front of the look point, which is lookHeight above the
    // figure's origin.
    float distance = 2.6f;
    float lookHeight = 0.5f;
    float fieldOfView = 30.f;
};

}  // namespace engine
