/*
 * Declares the one call that registers the render components with a registry.
 */
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
