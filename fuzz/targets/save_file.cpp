// The keyed save file: any bytes as save.json, read and then written back after a change.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/io/SaveFile.h"
#include "fuzz/ScratchFolder.h"

namespace {
std::unique_ptr<ScratchFolder> scratch;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    scratch = std::make_unique<ScratchFolder>("squad-fuzz-save");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = scratch->path();
    const std::filesystem::path file = folder / "save.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // SaveFile opens the path.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        // The loads ask for several types whatever the bytes hold; their results are dropped, as
        // only getting through them counts.
        engine::SaveFile save(file);
        (void)save.Load<std::map<int, std::vector<int>>>("TreasureChestDic", {});
        (void)save.Load<int>("SaveLevel", 0);
        (void)save.Load<std::string>("EditorData", "");
        (void)save.Load<float>("f", 0.f);
        (void)save.Load<bool>("b", false);
        (void)save.Load<std::vector<int>>("v", {});
        save.Save<int>("SaveLevel", 3);
        // Reads through a second object, not the one that saved. Its fallback is 0, so a lost
        // write cannot pass for the saved 3.
        engine::SaveFile reread(file);
        if (reread.Load<int>("SaveLevel", 0) != 3) {
            std::abort();  // a write that was accepted must read back
        }
    }
    std::error_code ec;
    // Empties the whole folder, not just save.json, so nothing one input left behind reaches the
    // next.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::filesystem::remove_all(entry.path(), ec);
    }
    return 0;
}
