/*
 * File helpers for the io tests: a scratch folder tied to the life of a TempDir, reading, writing
 * and listing, and builders for fixture paths and nested XML. The read and write helpers report no
 * failure: a missing file reads as empty text, and WriteText does not create parent folders.
 */
#pragma once

#include <stdlib.h>
#include "engine/core/SourceTree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace engine::test {

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "squad-io-XXXXXX").string();
        // mkdtemp replaces the six X in place, hence the writable buffer, and creates the folder.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        // Deleting entries needs write permission on the folder, which a test may have taken away.
        // The error_code overloads keep file system errors from throwing out of the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadHead(const std::filesystem::path& path, size_t size) {
    std::ifstream in(path, std::ios::binary);
    std::string head(size, '\0');
    in.read(head.data(), static_cast<std::streamsize>(size));
    // A file shorter than size gives just the bytes it has.
    head.resize(static_cast<size_t>(in.gcount()));
    return head;
}

inline void WriteText(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting lets tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

inline std::filesystem::path FixturePath(std::string_view name) {
    return engine::SourceTree() / "tests/engine/io/fixtures" / name;
}

// "<a><a>...</a></a>" inside a settings root, `depth` levels deep.
inline std::string DeeplyNestedXml(int depth) {
    // A depth of 2 gives two opening and two closing tags inside the root; 0 gives an empty root.
    std::string xml = "<map>";
    for (int i = 0; i < depth; ++i) {
        xml += "<a>";
    }
    for (int i = 0; i < depth; ++i) {
        xml += "</a>";
    }
    return xml + "</map>";
}

}  // namespace engine::test
