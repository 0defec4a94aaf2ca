/*
 * Exercises Resources from path check to cached asset: which file a path and type lead to, which
 * loader builds it, and what lastError says when that fails. Most cases read the Test/ assets of
 * the fixture's content root, while those that need odd or late files switch to a temporary root
 * with SetContentRoot. Loaded assets are compared by pointer, since a repeated load must return
 * the very same object.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "IoTestFiles.h"
#include "PrefabTestSupport.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"

namespace engine::test {
namespace resources_test {

// Stands for an asset type another module registers (sprites, clips).
struct TestPicture {
    std::string bytes;
};

// A loader reports failure by filling error and returning null; Resources then passes the text on
// through lastError. Tests that need .png files call this first.
void RegisterPictureLoader() {
    Resources::RegisterLoader<TestPicture>(
        ".png", [](const Resources::LoadRequest& request, std::string& error) {
            std::unique_ptr<TestPicture> picture(new TestPicture{ReadText(request.file)});
            // rfind with position 0 is a prefix test: "not really an image" is accepted, "PNG?" is
            // turned down.
            if (picture->bytes.rfind("not", 0) != 0) {
                error = "not a picture this loader knows";
                // Spelled out as a typed null because both returns of the lambda must deduce the
                // same type; a bare nullptr would not compile.
                return std::unique_ptr<TestPicture>();
            }
            return picture;
        });
}

class ResourcesTest : public PrefabTest {};

TEST_F(ResourcesTest, LoadsAreCachedPerTypeAndPath) {
    const Prefab* gun = Resources::Load<Prefab>("Test/Gun");
    ASSERT_NE(gun, nullptr) << Resources::lastError();
    EXPECT_EQ(gun->path(), "Test/Gun");
    EXPECT_EQ(Resources::Load<Prefab>("Test/Gun"), gun);
    EXPECT_NE(Resources::Load<Prefab>("Test/Bullet"), gun);

    // The same path has already been loaded as a Prefab, so the cache must keep the types apart.
    // As text, the asset is the raw JSON source.
    const TextAsset* text = Resources::LoadText("Test/Gun");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Resources::LoadText("Test/Gun"), text);
    EXPECT_EQ(text->name(), "Gun");
    EXPECT_NE(text->text().find("\"TestGun\""), std::string::npos);
}

TEST_F(ResourcesTest, TextAssetsReadTxtThenJson) {
    const TextAsset* notes = Resources::LoadText("Test/Notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->text(), "plain text notes\n");
    // This one is a JSON array, recognisable by its first character, so it can be read as text
    // although it is no template.
    const TextAsset* list = Resources::LoadText("Test/List");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text().front(), '[');
}

TEST_F(ResourcesTest, AnotherTypeAtThePathIsMissingAndSaysWhatIsThere) {
    RegisterPictureLoader();
    EXPECT_EQ(Resources::Load<Prefab>("Test/Notes"), nullptr);
    EXPECT_NE(Resources::lastError().find("no such file"), std::string::npos);
    EXPECT_NE(Resources::lastError().find("it is a engine::TextAsset (.txt)"), std::string::npos)
        << Resources::lastError();
    // The hint can mention .png only because the picture loader was registered above.
    EXPECT_EQ(Resources::Load<Prefab>("Test/Picture"), nullptr);
    EXPECT_NE(Resources::lastError().find("(.png)"), std::string::npos) << Resources::lastError();
}

TEST_F(ResourcesTest, RegisteredLoadersBuildTheirTypeAndReportTheirErrors) {
    RegisterPictureLoader();
    const TestPicture* picture = Resources::Load<TestPicture>("Test/Picture");
    ASSERT_NE(picture, nullptr) << Resources::lastError();
    EXPECT_EQ(picture->bytes, "not really an image");
    EXPECT_EQ(Resources::Load<TestPicture>("Test/Picture"), picture);
    EXPECT_TRUE(Resources::Exists("Test/Picture"));

    TempDir dir;
    std::filesystem::create_directories(dir / "resources");
    WriteText(dir / "resources/Odd.png", "PNG?");
    Resources::SetContentRoot(dir.Path());
    // The file is found but its loader rejects it, so the message must join the file name with the
    // loader's own text.
    EXPECT_EQ(Resources::Load<TestPicture>("Odd"), nullptr);
    EXPECT_NE(Resources::lastError().find("Odd.png: not a picture this loader knows"),
              std::string::npos)
        << Resources::lastError();
}

TEST_F(ResourcesTest, ATypeWithoutLoaderIsRefused) {
    // Local to the test, so no loader can have been registered for it. The load must fail even
    // though files exist at the path.
    struct Unloadable {};
    EXPECT_EQ(Resources::Load<Unloadable>("Test/Gun"), nullptr);
    EXPECT_NE(Resources::lastError().find("no loader"), std::string::npos);
}

TEST_F(ResourcesTest, AFailedLoadIsLoggedOnceAndStaysFailed) {
    TempDir dir;
    std::filesystem::create_directories(dir / "resources");
    Resources::SetContentRoot(dir.Path());
    LogCapture log;
    EXPECT_EQ(Resources::Load<Prefab>("Late"), nullptr);
    // A file appearing later does not revive a cached failure until the cache is dropped.
    WriteText(dir / "resources/Late.json", R"({"name": "Late"})");
    EXPECT_EQ(Resources::Load<Prefab>("Late"), nullptr);
    // Two failed loads but one line: the second answer came from the cache, without another
    // attempt.
    EXPECT_EQ(log.Lines().size(), 1u);
    Resources::UnloadAll();
    const Prefab* late = Resources::Load<Prefab>("Late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->name(), "Late");
}

TEST_F(ResourcesTest, ExistsLooksForAnyRegisteredType) {
    EXPECT_TRUE(Resources::Exists("Test/Gun"));
    EXPECT_TRUE(Resources::Exists("Test/Notes"));
    EXPECT_FALSE(Resources::Exists("Test/Nothing"));
    EXPECT_FALSE(Resources::Exists("Test"));  // a folder, not an asset
}

class HostilePathTest : public PrefabTest, public testing::WithParamInterface<std::string> {};

TEST_P(HostilePathTest, IsRefusedBeforeTouchingTheFileSystem) {
    const std::string& path = GetParam();
    // CheckPath returns the reason for a refusal, and an empty string for a path it accepts.
    EXPECT_FALSE(Resources::CheckPath(path).empty());
    EXPECT_FALSE(Resources::Exists(path));
    LogCapture log;
    EXPECT_EQ(Resources::LoadText(path), nullptr);
    EXPECT_EQ(Resources::lastError().rfind("refused path", 0), 0u) << Resources::lastError();
    EXPECT_EQ(log.Lines().size(), 1u);
}

// The last value has an embedded zero byte, so its length is passed explicitly: 8 characters, the
// zero and 4 more make 13. Built from the bare literal, the string would end at the zero and
// become the ordinary path Test/Gun.
INSTANTIATE_TEST_SUITE_P(Table, HostilePathTest,
                         testing::Values("", "/etc/passwd", "..", "../content/resources/Test/Gun",
                                         "Test/../Test/Gun", "Test/./Gun", "./Test/Gun",
                                         "Test\\Gun", "C:/Windows/win", "Test//Gun", "Test/",
                                         std::string("Test/Gun\0.txt", 13)));

TEST(ResourcesPathTest, AcceptsOrdinaryPaths) {
    // Dots, dashes, underscores and spaces are fine inside a segment; only a segment that is just
    // "." or ".." is refused for its dots.
    for (const char* path :
         {"Gun", "Eff/WinEff", "UIPanel/GamePanel", "LevelRoad/LevelRoad1", "a.b/c-d_e f"}) {
        EXPECT_EQ(Resources::CheckPath(path), "") << path;
    }
}

}  // namespace resources_test
}  // namespace engine::test
