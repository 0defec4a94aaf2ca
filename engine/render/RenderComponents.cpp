/*
 * Describes the engine's visual components and the navigation agent to the component registry,
 * pairing a type name with the members exposed under it. Each Register call opens a description,
 * and the chained Field and Property calls fill it in. The strings are separate from the C++
 * identifiers, so renaming a member leaves its registered name as it was until the string is
 * edited too.
 */
#include "engine/render/RenderComponents.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NavMeshAgent.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer")
        .Field("shape", &MeshRenderer::shape)
        .Field("center", &MeshRenderer::center)
        .Field("size", &MeshRenderer::size)
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texture)
        .Field("unlit", &MeshRenderer::unlit);
    // The text is private in TextMesh, so it is registered as a property that goes through SetText
    // instead of as a pointer to a public member.
    registry.Register<TextMesh>("TextMesh")
        .Property("text", &TextMesh::SetText)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("color", &TextMesh::color)
        .Field("givesWay", &TextMesh::givesWay);
    registry.Register<ParticleSystem>("ParticleSystem")
        .Field("startColor", &ParticleSystem::startColor)
        .Field("count", &ParticleSystem::count)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake);
    registry.Register<TrailRenderer>("TrailRenderer")
        .Field("time", &TrailRenderer::time)
        .Field("width", &TrailRenderer::width)
        .Field("color", &TrailRenderer::color)
        .Field("emitting", &TrailRenderer::emitting);
    registry.Register<NavMeshAgent>("NavMeshAgent").Field("speed", &NavMeshAgent::speed);
}

}  // namespace engine
