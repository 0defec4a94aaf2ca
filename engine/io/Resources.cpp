/*
 * Finds, loads and caches content by asset type and resource path, in one process-wide State that
 * has no locking. LoadErased validates the path, looks in the cache, and on a miss stores an entry
 * before LoadInto runs the loader of the first extension that has a file. A loader may call Load
 * again for nested assets. The stack of paths in progress detects cycles and leaves logging to the
 * outermost load.
 */
#include "engine/io/Resources.h"
#include "engine/core/SourceTree.h"

#include <map>
#include <vector>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/io/FieldDecoder.h"
#include "engine/io/Prefab.h"
#include "engine/io/PrefabFile.h"
#include "engine/io/TextAsset.h"

namespace engine {
namespace {

using ErasedLoad =
    std::function<std::shared_ptr<const void>(const Resources::LoadRequest&, std::string&)>;

struct LoaderEntry {
    std::string extension;
    ErasedLoad load;
};

// An entry is either loading, loaded with asset set, or failed with asset null and error set.
struct CacheEntry {
    std::shared_ptr<const void> asset;
    std::string error;  // why it failed; empty while loading and once loaded
    bool loading = false;
};

using TypeCache = std::map<std::string, CacheEntry, std::less<>>;

// Names the asset after the last path segment, so "Eff/Notes" gives "Notes". The text is not
// parsed, even when it comes from a .json file.
std::unique_ptr<TextAsset> LoadTextAsset(const Resources::LoadRequest& request,
                                         std::string& error) {
    std::string text;
    if (!ReadContentText(request.file, text, error)) {
        return nullptr;
    }
    const std::string_view path = request.path;
    const std::size_t slash = path.rfind('/');
    return std::make_unique<TextAsset>(
        std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)),
        std::move(text));
}

std::unique_ptr<Prefab> LoadPrefab(const Resources::LoadRequest& request, std::string& error) {
    nlohmann::json json;
    if (!ReadContentJson(request.file, json, error)) {
        return nullptr;
    }
    return Prefab::FromJson(json, std::string(request.path), &error);
}

template <class T>
ErasedLoad Erase(std::unique_ptr<T> (*load)(const Resources::LoadRequest&, std::string&)) {
    return [load](const Resources::LoadRequest& request,
                  std::string& error) -> std::shared_ptr<const void> {
        // The shared_ptr is created as const T before it turns into const void, so it still
        // destroys the asset as a T. A null result stays null, which LoadInto reads as failure.
        return std::shared_ptr<const T>(load(request, error));
    };
}

struct State {
    State() {
        loaders[typeid(Prefab)].push_back({".json", Erase(LoadPrefab)});
        // The .txt loader comes first, so it wins when a path has both files.
        loaders[typeid(TextAsset)].push_back({".txt", Erase(LoadTextAsset)});
        loaders[typeid(TextAsset)].push_back({".json", Erase(LoadTextAsset)});
    }

    std::filesystem::path root = engine::SourceTree() / "content";
    std::map<std::type_index, std::vector<LoaderEntry>> loaders;
    std::map<std::type_index, TypeCache> cache;
    unsigned generation = 0;           // moves with every drop of the cache
    std::vector<std::string> loading;  // paths being loaded, outermost first
    std::string lastError;
};

// Built on first use, so code that runs during static initialization can already register loaders.
State& GetState() {
    static State state;
    return state;
}

// Screens and road layouts have folders of their own beside resources/.
struct ContentFolder {
    std::string_view prefix;
    std::string_view folder;
};
constexpr ContentFolder kContentFolders[] = {{"UIPanel/", "ui"}, {"LevelRoad/", "levels"}};

// With ".json", "UIPanel/Shop" maps to ui/Shop.json under the root, and a path without a mapped
// prefix goes under resources/. The extension is appended rather than substituted, so a dot in the
// name survives: "a.b" gives "a.b.json".
std::filesystem::path ResourceFile(const State& state, std::string_view path,
                                   std::string_view extension) {
    for (const ContentFolder& mapped : kContentFolders) {
        if (path.starts_with(mapped.prefix) && path.size() > mapped.prefix.size()) {
            std::string name(path.substr(mapped.prefix.size()));
            name += extension;
            return state.root / mapped.folder / name;
        }
    }
    std::string name(path);
    name += extension;
    return state.root / "resources" / name;
}

// The error_code overload makes an unreadable or missing path count as no file instead of
// throwing.
bool IsFile(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

// Explains why type has no file at path, naming a file of another type if there is one.
std::string MissingReason(const State& state, std::type_index type, std::string_view path) {
    std::string reason = "no such file (looked for";
    // at() throws for an unregistered type; LoadInto has ruled that out before calling.
    for (const LoaderEntry& loader : state.loaders.at(type)) {
        reason += " " + ResourceFile(state, path, loader.extension).string();
    }
    reason += ")";
    for (const auto& [otherType, others] : state.loaders) {
        for (const LoaderEntry& other : others) {
            if (otherType != type && IsFile(ResourceFile(state, path, other.extension))) {
                return reason + "; it is a " + ReadableTypeName(otherType) + " (" +
                       other.extension + ")";
            }
        }
    }
    return reason;
}

// Lists the paths from the first occurrence of the repeated one. With A, B and C loading and B
// asked for again, the chain reads "B -> C -> B" and leaves out A.
std::string CycleReason(const State& state, std::string_view path) {
    std::string chain;
    bool inCycle = false;
    for (const std::string& loading : state.loading) {
        inCycle = inCycle || loading == path;
        if (inCycle) {
            chain += loading + " -> ";
        }
    }
    return "it includes itself (" + chain + std::string(path) + ")";
}

// Loads the asset into entry; false with entry.error set.
bool LoadInto(State& state, std::type_index type, std::string_view path, CacheEntry& entry) {
    const auto loaders = state.loaders.find(type);
    if (loaders == state.loaders.end()) {
        entry.error = "no loader is registered for " + ReadableTypeName(type);
        return false;
    }
    // The first extension with a file decides the result: if that file fails to load, later
    // extensions are not tried.
    for (const LoaderEntry& loader : loaders->second) {
        const std::filesystem::path file = ResourceFile(state, path, loader.extension);
        if (!IsFile(file)) {
            continue;
        }
        std::string reason;
        // The flag and the stack must be set before the loader runs, since it may ask for this
        // same asset again. Nested loads add entries to the cache, but std::map keeps the
        // reference to this one valid.
        entry.loading = true;
        state.loading.emplace_back(path);
        entry.asset = loader.load({file, path}, reason);
        state.loading.pop_back();
        entry.loading = false;
        if (!entry.asset) {
            entry.error = file.string() + ": " + (reason.empty() ? "the loader failed" : reason);
            return false;
        }
        return true;
    }
    entry.error = MissingReason(state, type, path);
    return false;
}

}  // namespace

// Registered loaders stay. Cached failures go along with the assets, so a path missing under the
// old root is looked up afresh.
void Resources::SetContentRoot(std::filesystem::path root) {
    State& state = GetState();
    state.root = std::move(root);
    state.cache.clear();
    ++state.generation;
}

const std::filesystem::path& Resources::contentRoot() {
    return GetState().root;
}

std::string Resources::CheckPath(std::string_view path) {
    if (path.empty()) {
        return "the path is empty";
    }
    if (path.find('\0') != std::string_view::npos) {
        return "the path contains a NUL character";
    }
    if (path.find('\\') != std::string_view::npos) {
        return "the path contains a backslash (use '/')";
    }
    if (path.find(':') != std::string_view::npos) {
        return "the path contains a colon";
    }
    if (path.front() == '/') {
        return "the path is absolute";
    }
    std::size_t start = 0;
    // The <= makes a trailing slash yield a last, empty segment, so "Eff/" is refused just like
    // "Eff//WinEff".
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty()) {
            return "the path has an empty segment";
        }
        if (segment == "." || segment == "..") {
            return "the path has a \".\" or \"..\" segment";
        }
        start = end + 1;
    }
    return {};
}

const void* Resources::LoadErased(std::type_index type, std::string_view path) {
    State& state = GetState();
    // Taken before this load joins the stack, so it tells whether a loader is asking. A nested
    // failure only sets lastError, for the enclosing loader to report.
    const bool nested = !state.loading.empty();
    if (std::string reason = CheckPath(path); !reason.empty()) {
        state.lastError = "refused path \"" + std::string(path) + "\": " + reason;
        if (!nested) {
            spdlog::error("resources: {}", state.lastError);
        }
        return nullptr;
    }
    TypeCache& cache = state.cache[type];
    auto it = cache.find(path);
    if (it != cache.end()) {
        // Still loading means the request came from within the asset's own load, so returning its
        // null pointer without a reason would hide the cycle.
        if (it->second.loading) {
            state.lastError = CycleReason(state, path);
            return nullptr;
        }
        // A cached failure restores its own reason, since other loads may have replaced lastError.
        // It is not logged again.
        if (!it->second.asset) {
            state.lastError = it->second.error;
        }
        return it->second.asset.get();
    }
    // Inserted before loading so that a nested request for the same asset finds the loading flag
    // instead of recursing without end.
    it = cache.emplace(std::string(path), CacheEntry{}).first;
    if (LoadInto(state, type, path, it->second)) {
        return it->second.asset.get();
    }
    state.lastError = it->second.error;
    if (!nested) {
        spdlog::error("resources: cannot load {} \"{}\": {}", ReadableTypeName(type), path,
                      state.lastError);
    }
    return nullptr;
}

const TextAsset* Resources::LoadText(std::string_view path) {
    return Load<TextAsset>(path);
}

// Looks for files without loading or caching. True does not promise that Load succeeds, as the
// file may belong to another type or be malformed.
bool Resources::Exists(std::string_view path) {
    if (!CheckPath(path).empty()) {
        return false;
    }
    const State& state = GetState();
    for (const auto& [type, loaders] : state.loaders) {
        for (const LoaderEntry& loader : loaders) {
            if (IsFile(ResourceFile(state, path, loader.extension))) {
                return true;
            }
        }
    }
    return false;
}

// A replaced loader keeps its place in the order of extensions. Entries already cached, failures
// included, stay as they are until the cache is dropped.
void Resources::RegisterErased(std::type_index type, std::string extension, ErasedLoader loader) {
    std::vector<LoaderEntry>& loaders = GetState().loaders[type];
    for (LoaderEntry& existing : loaders) {
        if (existing.extension == extension) {
            existing.load = std::move(loader);
            return;
        }
    }
    loaders.push_back({std::move(extension), std::move(loader)});
}

const std::string& Resources::lastError() {
    return GetState().lastError;
}

// Must not be called from within a loader, because the entry that LoadInto is filling lives in
// this cache.
void Resources::UnloadAll() {
    State& state = GetState();
    state.cache.clear();
    ++state.generation;
}

unsigned Resources::generation() {
    return GetState().generation;
}

}  // namespace engine
