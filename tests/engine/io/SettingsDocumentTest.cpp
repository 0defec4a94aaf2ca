/*
 * Checks that settings XML in Android's preferences form is parsed into a flat list of entries and
 * written back byte for byte. Tests send text through ParseEntries and compare the list with one
 * built by Attr, Text and Set, or hand such a list to WriteSettingsDocument and compare the text.
 * Failure has two levels: a bad entry is dropped and the rest survive, while a bad document gives
 * no result and an error message.
 */
#include "engine/io/SettingsDocument.h"

#include <gtest/gtest.h>

#include "IoTestFiles.h"

namespace engine {
namespace settings_document_test {

using test::ReadText;

constexpr std::string_view kHeader = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n";

// Attr and Text differ in the last field: false means the value sits in an attribute, true that it
// is the element's text. An unfamiliar kind such as note needs this to be written back as it came.
SettingsEntry Attr(std::string kind, std::string name, std::string value) {
    return {std::move(kind), std::move(name), std::move(value), {}, false};
}

SettingsEntry Text(std::string kind, std::string name, std::string value) {
    return {std::move(kind), std::move(name), std::move(value), {}, true};
}

SettingsEntry Set(std::string name, std::vector<std::string> items) {
    return {"set", std::move(name), "", std::move(items), false};
}

// A failed parse is recorded with its message but does not end the test; the empty list returned
// then fails the caller's comparison too, unless that expects no entries.
std::vector<SettingsEntry> ParseEntries(std::string_view xml) {
    std::string error;
    const std::optional<SettingsDocument> document = ParseSettingsDocument(xml, &error);
    EXPECT_TRUE(document.has_value()) << error;
    return document ? document->entries : std::vector<SettingsEntry>{};
}

TEST(SettingsDocument, ReadsTheAndroidFileInOrder) {
    // Values stay text at this level: 1.0E-5 keeps its spelling, without which the next test could
    // not get the same bytes back.
    const std::vector<SettingsEntry> expected = {
        Text("string", "Empty", ""),
        Attr("int", "GameGold", "12500"),
        Attr("boolean", "IsFirstLaunch", "false"),
        Text("string", "LastLoginTime", "2024/03/05 21:14:09"),
        Attr("int", "Level", "7"),
        Attr("long", "MessageId", "1709644449123"),
        Text("string", "Notice", "第一关 & 第二关\n<加油> \"勇士\""),
        Attr("float", "OnlineTime", "5321.75"),
        Text("string", "QuestType", "PlayAGame"),
        Attr("float", "Scale", "1.0E-5"),
        Set("Tags", {"boss", "新手"}),
        Attr("float", "_cameraZ", "-5.0"),
    };
    EXPECT_EQ(ParseEntries(ReadText(test::FixturePath("android_prefs.xml"))), expected);
}

TEST(SettingsDocument, WritesExactlyWhatAndroidWrites) {
    const std::string fixture = ReadText(test::FixturePath("android_prefs.xml"));
    EXPECT_EQ(WriteSettingsDocument(ParseEntries(fixture)), fixture);
    EXPECT_EQ(WriteSettingsDocument({}), std::string(kHeader) + "<map />\n");
    EXPECT_EQ(WriteSettingsDocument(std::vector{Set("S", {})}),
              std::string(kHeader) + "<map>\n    <set name=\"S\" />\n</map>\n");
}

TEST(SettingsDocument, EscapesMarkupAndControlCharacters) {
    const std::vector entries = {Text("string", "a\"b&c", "x < y && z > \"q\"\n\t\r\x01'")};
    EXPECT_EQ(WriteSettingsDocument(entries),
              std::string(kHeader) +
                  "<map>\n    <string name=\"a&quot;b&amp;c\">x &lt; y &amp;&amp; z &gt; "
                  "&quot;q&quot;&#10;&#9;&#13;&#1;'</string>\n</map>\n");
}

TEST(SettingsDocument, TextSurvivesARoundTrip) {
    // An XML reader turns a raw carriage return into a line feed, so these survive only if the
    // writer escapes them as numeric references.
    const char* texts[] = {
        "",
        "   ",
        "  padded  ",
        "第一关\n第二关",
        "line\r\nbreaks\rand\ttabs",
        "<![CDATA[not]]> &amp; markup </string>",
        "emoji 🎯 and ümlauts",
    };
    std::vector<SettingsEntry> entries;
    for (const char* text : texts) {
        // The text goes into the name as well, because raw tabs and line breaks in an attribute
        // would be read back as blanks.
        entries.push_back(Text("string", std::string("key ") + text, text));
        entries.push_back(Attr("boolean", std::string("attr ") + text, text));
    }
    entries.push_back(Set("set", {"", " a ", "b\nc", "<&>"}));
    EXPECT_EQ(ParseEntries(WriteSettingsDocument(entries)), entries);
}

TEST(SettingsDocument, KeepsOtherKindsAsTheyCame) {
    const std::string xml = std::string(kHeader) +
                            "<map>\n"
                            "    <null name=\"n\" />\n"
                            "    <double name=\"d\" value=\"1.5\" />\n"
                            "    <note name=\"t\">hello</note>\n"
                            "</map>\n";
    const std::vector<SettingsEntry> entries = ParseEntries(xml);
    // An element with neither a value attribute nor text reads as an empty text entry, and is
    // written back self-closing.
    EXPECT_EQ(entries, (std::vector{Text("null", "n", ""), Attr("double", "d", "1.5"),
                                    Text("note", "t", "hello")}));
    EXPECT_EQ(WriteSettingsDocument(entries), xml);
}

TEST(SettingsDocument, SkipsBadEntriesAndKeepsTheRest) {
    // Numbers must fit their kind, so 1.5 is no long; a set may not hold an int, nor a string an
    // element. The document as a whole still parses, or ParseEntries would record a failure.
    const std::vector<SettingsEntry> entries = ParseEntries(
        "<map>"
        "<int name=\"A\" value=\"x\" />"
        "<int name=\"B\" />"
        "<int value=\"1\" />"
        "<float name=\"C\" value=\"abc\" />"
        "<long name=\"D\" value=\"1.5\" />"
        "<set name=\"E\"><int value=\"1\" /></set>"
        "<string name=\"F\">a<b/>c</string>"
        "<int name=\"Good\" value=\"42\" />"
        "<string name=\"Kept\">yes</string>"
        "</map>");
    EXPECT_EQ(entries, (std::vector{Attr("int", "Good", "42"), Text("string", "Kept", "yes")}));
}

TEST(SettingsDocument, LastOfRepeatedAttributesCounts) {
    // Strict XML forbids repeated attributes; here the later one wins, so the entry is named b and
    // holds 2.
    EXPECT_EQ(ParseEntries("<map><int name=\"a\" name=\"b\" value=\"1\" value=\"2\" /></map>"),
              std::vector{Attr("int", "b", "2")});
}

TEST(SettingsDocument, KeepsRepeatedNamesInOrder) {
    EXPECT_EQ(ParseEntries("<map><int name=\"a\" value=\"1\"/><int name=\"a\" value=\"2\"/></map>"),
              (std::vector{Attr("int", "a", "1"), Attr("int", "a", "2")}));
}

TEST(SettingsDocument, RejectsDocumentsThatAreNotSettings) {
    const std::string fixture = ReadText(test::FixturePath("android_prefs.xml"));
    // The random bytes need their length of 11 spelt out, since the zero in second place would
    // otherwise end the string; the literal is split so that the letter a is not taken into the
    // hex escape before it. The large case is a well-formed map holding 17 MiB of blanks, so size
    // is the one reason to reject it.
    const struct {
        const char* name;
        std::string xml;
    } cases[] = {
        {"empty", ""},
        {"truncated", fixture.substr(0, fixture.size() / 2)},
        {"random bytes", std::string("\x8f\x00\x13<m\xff\xfe"
                                     "ap>\x01",
                                     11)},
        {"wrong root", "<settings><int name=\"a\" value=\"1\" /></settings>"},
        {"two roots", "<map /><map />"},
        {"doctype with entities",
         "<?xml version='1.0'?><!DOCTYPE map [<!ENTITY a \"aaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
         "<map><string name=\"s\">&b;</string></map>"},
        {"plain doctype", "<!DOCTYPE map><map />"},
        {"deep nesting", test::DeeplyNestedXml(100000)},
        {"too large", "<map>" + std::string(17u * 1024u * 1024u, ' ') + "</map>"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseSettingsDocument(c.xml, &error).has_value()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(SettingsDocument, AcceptsModestNesting) {
    EXPECT_EQ(ParseEntries("<map><set name=\"s\"><string>a</string></set></map>"),
              std::vector{Set("s", {"a"})});
}

}  // namespace settings_document_test
}  // namespace engine
