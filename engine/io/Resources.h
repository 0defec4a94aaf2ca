#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class TextAsset;

// Content loaded by resource path: "Eff/WinEff" names <content root>/resources/Eff/WinEff plus the
// extension of the asset type asked for (".json" for an object template, ".png" for a sprite,
// ".wav" for a clip, ".txt" or ".json" for a text asset). Screens "UIPanel/X" live in
// <content root>/ui/X and road layouts "LevelRoad/X" in <content root>/levels/X. Loads are cached
// per type and path, so the same path always yields the same pointer; a failed load is cached too
// (null, logged once). Paths stay inside the content root: absolute paths, "..", ".", empty
// segments, backslashes, colons and NUL are refused. Main thread only.
class Resources {
public:
    struct LoadRequest {
        std::filesystem::path file;  // the existing file to read
        std::string_view path;       // the resource path asked for
    };
    // Builds an asset from its file; on failure returns null and sets error to the reason.
    template <class T>
    using Loader = std::function<std::unique_ptr<T>(const LoadRequest&, std::string& error)>;

    // The folder holding resources/ and scenes/; default <source dir>/content. Drops the cache.
    static void SetContentRoot(std::filesystem::path root);
    static const std::filesystem::path& contentRoot();

    // The asset of type T at path; null (after one logged error) when it is missing, of another
    // type or does not load. The pointer stays valid until UnloadAll or SetContentRoot.
    template <class T>
    static const T* Load(std::string_view path) {
        return static_cast<const T*>(LoadErased(typeid(T), path));
    }
    static const TextAsset* LoadText(std::string_view path);
    // Whether a file of any registered asset type exists at path.
    static bool Exists(std::string_view path);

    // Adds a loader for type T reading files with that extension (".png"); several extensions
    // per type are tried in registration order. Registering the same pair again replaces it.
    template <class T>
    static void RegisterLoader(std::string extension, Loader<T> loader) {
        RegisterErased(
            typeid(T), std::move(extension),
            [loader = std::move(loader)](const LoadRequest& request,
                                         std::string& error) -> std::shared_ptr<const void> {
                return std::shared_ptr<const T>(loader(request, error));
            });
    }

    // Why the latest failed Load failed (file and reason); a loader reading nested resources
    // adds it to its own reason. Loads inside a loader are not logged: the outermost one is.
    static const std::string& lastError();

    // Forgets every loaded asset; only when nothing holds their pointers (tests, shutdown).
    static void UnloadAll();
    // Moves whenever the loaded assets are forgotten (SetContentRoot, UnloadAll): while it
    // holds, a Load of a path asked for before gives the same pointer, so callers may keep it.
    static unsigned generation();

    // Empty when path is an acceptable resource path, else why not.
    static std::string CheckPath(std::string_view path);

private:
    using ErasedLoader =
        std::function<std::shared_ptr<const void>(const LoadRequest&, std::string& error)>;
    static const void* LoadErased(std::type_index type, std::string_view path);
    static void RegisterErased(std::type_index type, std::string extension, ErasedLoader loader);
};

}  // namespace engine
