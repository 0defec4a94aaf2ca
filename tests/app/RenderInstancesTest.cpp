#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <epoxy/gl.h>

#include "RenderGlContext.h"
#include "RenderGlTest.h"
#include "app/render/scene/SceneDrawList.h"
#include "app/render/scene/SceneRenderer.h"

namespace app {
namespace render_instances_test {

using test::RenderGlContext;

// A grid of cells seen straight on, one mesh in each, its colour telling which it is: a mesh
// drawn from another's place in the instance store, or left out, shows in its cell.
class RenderInstancesTest : public test::SceneRendererTest {
protected:
    static constexpr int kColumns = 20;
    static constexpr int kRows = 20;

    static SceneDrawList GridView() {
        SceneDrawList list;
        list.hasCamera = true;
        list.viewProjection = glm::ortho(0.f, static_cast<float>(kColumns), 0.f,
                                         static_cast<float>(kRows), -10.f, 10.f);
        list.frontFacesClockwise = false;
        list.cameraPosition = {kColumns / 2.f, kRows / 2.f, 10.f};
        return list;
    }

    static glm::vec4 ColourOf(int cell) {
        return {static_cast<float>(cell % kColumns * 12 + 8) / 255.f,
                static_cast<float>(cell / kColumns * 12 + 8) / 255.f, 0.5f, 1.f};
    }

    static MeshInstance InCell(int cell) {
        MeshInstance instance;
        const glm::vec3 centre(static_cast<float>(cell % kColumns) + 0.5f,
                               static_cast<float>(cell / kColumns) + 0.5f, 0.f);
        instance.model = glm::scale(glm::translate(glm::mat4(1.f), centre), glm::vec3(0.6f));
        instance.color = ColourOf(cell);
        instance.unlit = 1.f;
        return instance;
    }

    // The cells whose middle pixel is not their mesh's colour.
    static std::vector<int> WrongCells(int cells) {
        glFinish();
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(RenderGlContext::kSize.x) *
                                        RenderGlContext::kSize.y * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, RenderGlContext::kSize.x, RenderGlContext::kSize.y, GL_RGBA,
                     GL_UNSIGNED_BYTE, frame.data());
        std::vector<int> wrong;
        for (int cell = 0; cell < cells; ++cell) {
            const int x = (cell % kColumns * 2 + 1) * RenderGlContext::kSize.x / (2 * kColumns);
            const int y = (cell / kColumns * 2 + 1) * RenderGlContext::kSize.y / (2 * kRows);
            const std::uint8_t* const pixel =
                frame.data() + (static_cast<std::size_t>(y) * RenderGlContext::kSize.x + x) * 4;
            const glm::vec4 expected = ColourOf(cell) * 255.f;
            if (std::abs(pixel[0] - expected.x) > 3.f || std::abs(pixel[1] - expected.y) > 3.f) {
                wrong.push_back(cell);
            }
        }
        return wrong;
    }
};

TEST_F(RenderInstancesTest, AViewLargerThanAnyBeforeDrawsEveryMeshFromItsOwnPlace) {
    // Shapes that cover their middle seen from the front, both details, in both passes, added
    // interleaved as a scene gathers them.
    static constexpr std::array<std::size_t, 6> kSlots = {
        0, 1, 2, 3, kCoarseSphereSlot, kCoarseCapsuleSlot};
    const auto draw = [this](int cells) {
        SceneDrawList list = GridView();
        for (int cell = 0; cell < cells; ++cell) {
            list.Add(cell % 2 == 0 ? MeshPass::kOpaque : MeshPass::kBlended,
                     kSlots[static_cast<std::size_t>(cell / 2) % kSlots.size()], InCell(cell));
        }
        RenderGlContext::Clear();
        glClear(GL_DEPTH_BUFFER_BIT);
        renderer->Draw(list);
        return WrongCells(cells);
    };
    // Each view larger than any drawn before, the last one much larger.
    for (const int cells : {1, 7, 60, kColumns * kRows}) {
        EXPECT_EQ(draw(cells), std::vector<int>{}) << cells << " meshes";
    }
    EXPECT_EQ(draw(3), std::vector<int>{}) << "a smaller view after a larger one";
}

TEST_F(RenderInstancesTest, AMeshOfNoKnownSlotIsLeftOutAndTheOthersAreDrawn) {
    SceneDrawList list = GridView();
    list.Add(MeshPass::kOpaque, 0, InCell(0));
    list.Add(MeshPass::kOpaque, SceneDrawList::kMeshCount, InCell(1));
    list.Add(MeshPass::kBlended, 1, InCell(2));
    RenderGlContext::Clear();
    glClear(GL_DEPTH_BUFFER_BIT);
    renderer->Draw(list);
    EXPECT_EQ(WrongCells(3), std::vector<int>{1});
}

}  // namespace render_instances_test
}  // namespace app
