/*
 * Runs settings-file text through cloud_save::Check, which either refuses it with a reason or
 * yields a document, and hands accepted documents to UploadNextTime and Merge. Merge writes into
 * PlayerPrefs, so its test creates a Runtime first and reads the outcome back key by key.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "game/services/CloudSaveFile.h"

namespace game {
namespace cloud_save_file_test {

using engine::PlayerPrefs;

// Entries go in verbatim, without escaping, so markup in them becomes part of the document.
std::string File(const std::string& entries) {
    return "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n" + entries +
           "</map>\n";
}

TEST(CloudSaveFileTest, RefusesFilesThatAreNotAUsableSettingsFile) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // The padding alone is kMaxFileBytes long, so the envelope around it takes the file over the
    // limit. In the last case 5 would pass by itself, but the later 2000000000 decides. The error
    // member is a fragment to look for, not the whole message.
    const Case cases[] = {
        {"too large", File(std::string(cloud_save::kMaxFileBytes, ' ')), "more than"},
        {"not XML", "{\"GameGold\": 5}", "not a settings file"},
        {"another root", "<settings><int name=\"a\" value=\"1\" /></settings>", "not <map>"},
        {"a DOCTYPE", "<!DOCTYPE map [<!ENTITY e \"1\">]><map />", "DOCTYPE"},
        {"gold above the ceiling", File("<int name=\"GameGold\" value=\"900000001\" />"),
         "above 900000000"},
        {"the last gold counts",
         File("<int name=\"GameGold\" value=\"5\" />"
              "<int name=\"GameGold\" value=\"2000000000\" />"),
         "above"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(cloud_save::Check(c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    // 900000000 itself passes and 900000001 above does not, so the ceiling is inclusive.
    EXPECT_TRUE(cloud_save::Check(File("<int name=\"GameGold\" value=\"900000000\" />"), &error));
}

TEST(CloudSaveFileTest, AnUploadTimeCountsOnlyWhenItIsANumberAtMostThirtyHoursAhead) {
    // 108000 seconds are 30 hours: kNow + 108000 still counts and one second more does not. A time
    // already past is usable too. The twenty-digit number does not fit in 64 bits and must give no
    // value instead of a wrapped one.
    constexpr std::int64_t kNow = 1'700'000'000;
    struct Case {
        std::string text;
        bool usable;
    };
    for (const Case& c :
         {Case{std::to_string(kNow + 108000), true}, Case{std::to_string(kNow - 1), true},
          Case{std::to_string(kNow + 108001), false}, Case{"tomorrow", false}, Case{"", false},
          Case{"99999999999999999999", false}}) {
        EXPECT_EQ(cloud_save::ReadNextTime("UPLOAD_NEXT_TIME", c.text, kNow,
                                           cloud_save::kUploadWaitSeconds)
                      .has_value(),
                  c.usable)
            << c.text;
        // The same text also goes through a whole file. Check accepts the file even when the time
        // is unusable, and UploadNextTime is what drops it. The error pointer may be null.
        const auto document = cloud_save::Check(
            File("<string name=\"UPLOAD_NEXT_TIME\">" + c.text + "</string>"), nullptr);
        ASSERT_TRUE(document);
        EXPECT_EQ(cloud_save::UploadNextTime(*document, kNow).has_value(), c.usable) << c.text;
    }
}

TEST(CloudSaveFileTest, MergesKeyByKeyAndLeavesTheDownloadThrottle) {
    engine::Runtime runtime;
    // Level is here to be overwritten, DOWNLOAD_NEXT_TIME and SpeedLv to survive a different value
    // in the file, and Mine to survive having no entry there.
    PlayerPrefs::SetInt("Level", 2);
    PlayerPrefs::SetString("DOWNLOAD_NEXT_TIME", "123");
    PlayerPrefs::SetString("Mine", "stays");
    PlayerPrefs::SetFloat("SpeedLv", 1.f);
    std::string error;
    const auto document = cloud_save::Check(File("<int name=\"Level\" value=\"4\" />"
                                                 "<int name=\"Level\" value=\"6\" />"
                                                 "<string name=\"DOWNLOAD_NEXT_TIME\">1</string>"
                                                 "<string name=\"QuestType\">KillEnemy</string>"
                                                 "<float name=\"SpeedLv\" value=\"9.0\" />"
                                                 "<boolean name=\"Flag\" value=\"true\" />"
                                                 "<string name=\"SaveDataCloud\">x_y-z.</string>"),
                                            &error);
    ASSERT_TRUE(document) << error;
    EXPECT_EQ(cloud_save::Merge(*document), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 6) << "the last of a repeated key";
    EXPECT_EQ(PlayerPrefs::GetString("DOWNLOAD_NEXT_TIME"), "123");
    EXPECT_EQ(PlayerPrefs::GetString("QuestType"), "KillEnemy");
    EXPECT_EQ(PlayerPrefs::GetString("Mine"), "stays");
    EXPECT_EQ(PlayerPrefs::GetFloat("SpeedLv"), 1.f);
    EXPECT_FALSE(PlayerPrefs::HasKey("Flag"));
    // SaveDataCloud arrives under another key with its characters translated: _ becomes +, -
    // becomes / and . becomes =.
    EXPECT_EQ(PlayerPrefs::GetString("SaveDataPrefs"), "x+y/z=");
}

}  // namespace cloud_save_file_test
}  // namespace game
