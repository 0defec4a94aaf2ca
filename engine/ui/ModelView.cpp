/*
 * Puts the figure and everything below it on the UI layer when the view wakes; children attached
 * afterwards are not visited here.
 */
#include "engine/ui/ModelView.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {

void PutOnLayer(Transform& node, int layer) {
    node.gameObject().SetLayer(layer);
    for (Transform* const child : node.children()) {
        PutOnLayer(*child, layer);
    }
}

}  // namespace

void ModelView::Awake() {
    Graphic::Awake();
    if (Transform* const root = figure.Get()) {
        PutOnLayer(*root, kUiLayer);
    }
}

}  // namespace engine
