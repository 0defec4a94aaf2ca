#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <epoxy/gl.h>

#include "RenderGlContext.h"
#include "RenderGlTest.h"
#include "app/render/scene/SceneDrawList.h"
#include "app/render/scene/SceneRenderer.h"

namespace app {
namespace render_culling_test {

using test::RenderGlContext;

// The scene renderer draws only the faces turned towards the camera: each shape seen from
// outside covers the middle of the frame, and seen from inside (the plane: from below) it is
// not drawn at all, so a wrong winding or culling left off both show.
class RenderCullingTest : public test::SceneRendererTest {
protected:
    // The middle pixel after drawing `shape` at the origin, one unit across, with the camera
    // at `eye` looking at the origin: left-handed as the game's, or right-handed as the shop's
    // figure views.
    std::array<std::uint8_t, 4> MiddleAfterDrawing(engine::MeshShape shape, glm::vec3 eye,
                                                   bool rightHanded = false) {
        SceneDrawList list;
        list.hasCamera = true;
        const float aspect =
            static_cast<float>(RenderGlContext::kSize.x) / RenderGlContext::kSize.y;
        const glm::vec3 up = std::abs(eye.y) > 0.f && eye.x == 0.f && eye.z == 0.f
                                 ? glm::vec3(0.f, 0.f, 1.f)
                                 : glm::vec3(0.f, 1.f, 0.f);
        list.viewProjection =
            rightHanded ? glm::perspective(glm::radians(60.f), aspect, 0.05f, 100.f) *
                              glm::lookAt(eye, glm::vec3(0.f), up)
                        : glm::perspectiveLH_NO(glm::radians(60.f), aspect, 0.05f, 100.f) *
                              glm::lookAtLH(eye, glm::vec3(0.f), up);
        list.frontFacesClockwise = !rightHanded;
        list.cameraPosition = eye;
        MeshInstance instance;
        instance.color = {0.9f, 0.6f, 0.2f, 1.f};
        instance.unlit = 1.f;
        list.Add(MeshPass::kOpaque, static_cast<std::size_t>(shape), instance);
        RenderGlContext::Clear();
        glClear(GL_DEPTH_BUFFER_BIT);
        renderer->Draw(list);
        return RenderGlContext::Pixel(RenderGlContext::kSize.x / 2, RenderGlContext::kSize.y / 2);
    }
};

bool Drawn(const std::array<std::uint8_t, 4>& rgba) {
    return rgba[0] > 100 && rgba[1] > 50;
}

TEST_F(RenderCullingTest, ClosedShapesShowTheirOutsideOnly) {
    const std::pair<const char*, engine::MeshShape> shapes[] = {
        {"Box", engine::MeshShape::Box},
        {"Sphere", engine::MeshShape::Sphere},
        {"Cylinder", engine::MeshShape::Cylinder},
        {"Capsule", engine::MeshShape::Capsule}};
    const glm::vec3 outside[] = {{0.f, 0.f, -3.f}, {0.f, 0.f, 3.f}, {3.f, 0.f, 0.f},
                                 {-3.f, 0.f, 0.f}, {0.f, 3.f, 0.f}, {0.f, -3.f, 0.f}};
    for (const auto& [name, shape] : shapes) {
        for (const bool rightHanded : {false, true}) {
            for (const glm::vec3& eye : outside) {
                EXPECT_TRUE(Drawn(MiddleAfterDrawing(shape, eye, rightHanded)))
                    << name << " from " << eye.x << "," << eye.y << "," << eye.z
                    << (rightHanded ? " right-handed" : "");
            }
            // From the centre every face turns its back to the camera.
            EXPECT_FALSE(Drawn(MiddleAfterDrawing(shape, {0.f, 0.f, -0.1f}, rightHanded)))
                << name << (rightHanded ? " right-handed" : "");
        }
    }
}

TEST_F(RenderCullingTest, ThePlaneShowsItsTopOnly) {
    EXPECT_TRUE(Drawn(MiddleAfterDrawing(engine::MeshShape::Plane, {0.f, 2.f, 0.f})));
    EXPECT_FALSE(Drawn(MiddleAfterDrawing(engine::MeshShape::Plane, {0.f, -2.f, 0.f})));
}

}  // namespace render_culling_test
}  // namespace app
