// The configuration tables: the first byte picks a table file of the shipped content, the rest
// replaces it, and the whole set is loaded and checked.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "app/CommandLine.h"
#include "fuzz/ScratchFolder.h"
#include "game/data/Tables.h"

namespace {
std::unique_ptr<ScratchFolder> scratch;
std::filesystem::path folder;
std::vector<std::filesystem::path> files;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    scratch = std::make_unique<ScratchFolder>("squad-fuzz-tables");
    folder = scratch->path() / "tables";
    // Inputs overwrite table files, so they work on a copy and the shipped content stays as it is.
    std::filesystem::copy(app::DefaultContentDir() / "tables", folder,
                          std::filesystem::copy_options::recursive);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the same first byte pick the same file in
    // every run over the same content.
    std::sort(files.begin(), files.end());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || files.empty()) {
        return 0;
    }
    // The remainder keeps the index in range: with 10 files, byte 23 picks index 3. The check
    // above rules out a division by zero.
    const std::filesystem::path& file = files[data[0] % files.size()];
    std::ifstream in(file, std::ios::binary);
    // Read in full before the next stream truncates the file, as the restore below depends on this
    // copy.
    const std::string original{std::istreambuf_iterator<char>(in), {}};
    in.close();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    game::Tables tables;
    std::string error;
    if (!game::LoadAndValidateTables(folder, tables, &error) && error.empty()) {
        std::abort();  // a refusal says why
    }
    // Put back so that the next input again meets a set with just one table replaced.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
    return 0;
}
