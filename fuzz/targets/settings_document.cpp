// The stored-settings reader: any bytes as the settings file (or a cloud copy of it). A
// document that is accepted must write back as text that reads as the same entries.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "engine/io/SettingsDocument.h"
#include "engine/io/StoredSettings.h"
#include "engine/ui/Utf8.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto document = engine::ParseSettingsDocument(xml, &error);
    if (!document) {
        return 0;
    }
    const std::string written = engine::WriteSettingsDocument(document->entries);
    const auto again = engine::ParseSettingsDocument(written, &error);
    if (!again || again->entries != document->entries || again->skippedEntries != 0 ||
        !engine::IsValidUtf8(written)) {
        std::abort();  // what was read must survive a write unchanged
    }
    engine::StoredSettings store{std::filesystem::path()};
    if (!store.RestoreDocument(xml, &error)) {
        std::abort();
    }
    for (const engine::SettingsEntry& entry : document->entries) {
        (void)store.GetInt(entry.name);
        (void)store.GetFloat(entry.name);
        (void)store.GetString(entry.name);
    }
    if (!engine::ParseSettingsDocument(store.ExportDocument(), &error)) {
        std::abort();
    }
    return 0;
}
