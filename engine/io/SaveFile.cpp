/*
 * Holds the stored values as one JSON object in memory and mirrors it to disk. Opening fills the
 * object from the file, loading decodes one member into the requested C++ type, and saving or
 * deleting changes the object and then rewrites the whole document. A dirty flag ties these
 * together: it is raised before each write and stays up when the write fails, so later calls try
 * again. When the existing file could not be used, the guard has to clear it out of the way before
 * anything is written to that path.
 */
#include "engine/io/SaveFile.h"

#include <climits>
#include <cmath>
#include <type_traits>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/io/AtomicFile.h"
#include "engine/io/SettingsValueText.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using IntArray = std::vector<int>;
using IntArrayDictionary = std::map<int, IntArray>;

// Deeper than any value this file holds; bounds the work of writing a hostile file back.
constexpr int kMaxNesting = 32;

std::optional<int> DecodeInt(const Json& json) {
    // Must come before the signed branch, because is_number_integer is also true for unsigned
    // values. Read as signed, 18446744073709551615 would turn into -1 and pass the range check.
    if (json.is_number_unsigned()) {
        const auto value = json.get<Json::number_unsigned_t>();
        return value <= static_cast<Json::number_unsigned_t>(INT_MAX)
                   ? std::optional<int>(static_cast<int>(value))
                   : std::nullopt;
    }
    if (json.is_number_integer()) {
        const auto value = json.get<Json::number_integer_t>();
        return value >= INT_MIN && value <= INT_MAX ? std::optional<int>(static_cast<int>(value))
                                                    : std::nullopt;
    }
    return std::nullopt;
}

std::optional<IntArray> DecodeIntArray(const Json& json) {
    if (!json.is_array()) {
        return std::nullopt;
    }
    IntArray values;
    values.reserve(json.size());
    for (const Json& element : json) {
        // One bad element rejects the whole array, so [1, 2.5] gives nullopt rather than a
        // shortened list.
        const std::optional<int> value = DecodeInt(element);
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

std::optional<IntArrayDictionary> DecodeDictionary(const Json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    IntArrayDictionary dictionary;
    for (const auto& [key, element] : json.items()) {
        // JSON member names are text, so each must parse as an int. A single bad key or array
        // rejects the whole dictionary.
        const std::optional<int> id = ParseIntText(key);
        std::optional<IntArray> values = DecodeIntArray(element);
        if (!id || !values) {
            return std::nullopt;
        }
        dictionary[*id] = std::move(*values);
    }
    return dictionary;
}

template <SaveFileValue T>
std::optional<T> Decode(const Json& json) {
    if constexpr (std::is_same_v<T, int>) {
        return DecodeInt(json);
    } else if constexpr (std::is_same_v<T, float>) {
        // Any JSON number is accepted, so a stored 3 loads as 3.0f. A number beyond float's range,
        // such as 1e300, becomes infinite in the conversion and is refused below.
        if (!json.is_number()) {
            return std::nullopt;
        }
        const float value = json.get<float>();
        return std::isfinite(value) ? std::optional<float>(value) : std::nullopt;
    } else if constexpr (std::is_same_v<T, bool>) {
        return json.is_boolean() ? std::optional<bool>(json.get<bool>()) : std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return json.is_string() ? std::optional<std::string>(json.get<std::string>())
                                : std::nullopt;
    } else if constexpr (std::is_same_v<T, IntArray>) {
        return DecodeIntArray(json);
    } else {
        return DecodeDictionary(json);
    }
}

template <SaveFileValue T>
Json Encode(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        return static_cast<double>(value);  // exact, so the float reads back unchanged
    } else if constexpr (std::is_same_v<T, IntArrayDictionary>) {
        // Starts as an explicit object so that an empty map is written as {}; a default Json is
        // null, which DecodeDictionary would refuse. Ids become text, -5 as "-5", and are parsed
        // back on load.
        Json object = Json::object();
        for (const auto& [id, values] : value) {
            object[std::to_string(id)] = values;
        }
        return object;
    } else {
        return value;
    }
}

// Words for the log messages of Load and Save. The last branch stands for the dictionary, as in
// Decode, so a new value type needs its own branch in both.
template <SaveFileValue T>
constexpr std::string_view ShapeName() {
    if constexpr (std::is_same_v<T, int>) {
        return "an int";
    } else if constexpr (std::is_same_v<T, float>) {
        return "a finite float";
    } else if constexpr (std::is_same_v<T, bool>) {
        return "a bool";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "a string";
    } else if constexpr (std::is_same_v<T, IntArray>) {
        return "an int array";
    } else {
        return "an int to int-array dictionary";
    }
}

// JSON text must be UTF-8; anything else would make writing the whole file fail.
bool IsEncodable(const std::string& text) {
    // dump() is strict by default and throws type_error on an invalid byte sequence. The text it
    // produces is not needed.
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

std::optional<Json> ParseRoot(const std::string& bytes, std::string* error) {
    bool tooDeep = false;
    const Json::parser_callback_t limitDepth = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        // Returning false only discards the value while parsing goes on, so the flag is sticky and
        // everything after the first violation is discarded too.
        tooDeep = tooDeep || depth > kMaxNesting;
        return !tooDeep;
    };
    Json root = Json::parse(bytes, limitDepth, /*allow_exceptions=*/false);
    // Tested first, because discarding values can leave the root discarded as well, which would
    // then be reported as invalid JSON.
    if (tooDeep) {
        *error = "values nested deeper than " + std::to_string(kMaxNesting) + " levels";
    } else if (root.is_discarded()) {
        *error = "it is not valid JSON";
    } else if (!root.is_object()) {
        *error = std::string("its top level is ") + root.type_name() + ", not an object";
    } else {
        return root;
    }
    return std::nullopt;
}

}  // namespace

SaveFile::SaveFile(std::filesystem::path path) {
    Open(std::move(path));
}

SaveFile::~SaveFile() {
    Flush();
}

bool SaveFile::Open(std::filesystem::path path) {
    // Runs while path_ and root_ still belong to the previous file, so a change waiting for a
    // retry goes there and not into the new one.
    Flush();
    path_ = std::move(path);
    root_ = Json::object();
    guard_.Reset();
    dirty_ = false;
    writeFailing_ = false;
    if (path_.empty()) {
        return true;
    }

    RemoveStaleTemporaries(path_);
    const StoredFileRead read = ReadStoredFile(path_);
    if (read.status == StoredFileRead::Status::Missing) {
        return true;
    }
    // Carries the read error for an unusable file; ParseRoot replaces it when the bytes were read
    // but their content is wrong.
    std::string error = read.error;
    if (read.status == StoredFileRead::Status::Read) {
        std::optional<Json> root = ParseRoot(read.bytes, &error);
        if (root) {
            root_ = std::move(*root);
            return true;
        }
    }
    // root_ is still the empty object set above, so the store starts empty while the guard deals
    // with the old file.
    guard_.SetAside(path_, error);
    return false;
}

template <SaveFileValue T>
T SaveFile::Load(std::string_view key, T def) const {
    const auto found = root_.find(std::string(key));
    if (found == root_.end()) {
        return def;
    }
    std::optional<T> value = Decode<T>(*found);
    if (!value) {
        spdlog::error("save file '{}': '{}' holds {} instead of {}; using the default",
                      path_.string(), key, found->type_name(), ShapeName<T>());
        return def;
    }
    // The value sits inside the optional, so it needs an explicit move to avoid copying a string
    // or container.
    return std::move(*value);
}

template <SaveFileValue T>
bool SaveFile::Save(std::string_view key, const T& value) {
    bool storable = true;
    // Of the supported types, only these two can hold something JSON cannot. A NaN would be
    // written as null, which Load would then reject.
    if constexpr (std::is_same_v<T, float>) {
        storable = std::isfinite(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        storable = IsEncodable(value);
    }
    if (!storable) {
        spdlog::error("save file '{}': the value for '{}' is not {}; not saved", path_.string(),
                      key, ShapeName<T>());
        // Returning before Store leaves any earlier value under this key untouched.
        return false;
    }
    return Store(key, Encode(value));
}

bool SaveFile::Store(std::string_view key, Json value) {
    std::string name(key);
    // Checked before the key enters root_, because once there it would make dump() throw in every
    // later Write.
    if (!IsEncodable(name)) {
        spdlog::error("save file '{}': a key that is not UTF-8 cannot be stored", path_.string());
        return false;
    }
    root_[std::move(name)] = std::move(value);
    // Set before Write, which clears it on success; after a failure it is what makes Flush try
    // again.
    dirty_ = true;
    return Write();
}

bool SaveFile::HasKey(std::string_view key) const {
    return root_.contains(std::string(key));
}

bool SaveFile::DeleteKey(std::string_view key) {
    // Nothing was removed, but an earlier failed change may still be waiting. The result therefore
    // tells whether the file is up to date, not whether the key existed.
    if (root_.erase(std::string(key)) == 0) {
        return Flush();
    }
    dirty_ = true;
    return Write();
}

bool SaveFile::Flush() {
    return !dirty_ || Write();
}

bool SaveFile::Write() {
    if (path_.empty()) {  // kept in memory only
        dirty_ = false;
        return true;
    }
    // Used when the guard refuses, since WriteFileAtomically is then skipped and sets no text of
    // its own.
    std::string error = "the unusable file in its place could not be moved aside";
    // The order matters: the guard is asked first, so an unusable file that could not be moved is
    // not overwritten.
    if (!guard_.ReadyToWrite() || !WriteFileAtomically(path_, root_.dump(2) + "\n", &error)) {
        spdlog::error("could not write save file '{}': {}; the change is kept and retried",
                      path_.string(), error);
        writeFailing_ = true;
        if (health_ != nullptr) {
            health_->Report(path_.string(), false, error);
        }
        return false;
    }
    dirty_ = false;
    writeFailing_ = false;
    if (health_ != nullptr) {
        health_->Report(path_.string(), true);
    }
    return true;
}

// The member templates are defined in this source file, so other files can link only against the
// instantiations made here. A type added to SaveFileValue needs a line below as well.
#define SQUAD_SAVE_FILE_VALUE(T)                             \
    template T SaveFile::Load<T>(std::string_view, T) const; \
    template bool SaveFile::Save<T>(std::string_view, const T&);

SQUAD_SAVE_FILE_VALUE(int)
SQUAD_SAVE_FILE_VALUE(float)
SQUAD_SAVE_FILE_VALUE(bool)
SQUAD_SAVE_FILE_VALUE(std::string)
SQUAD_SAVE_FILE_VALUE(IntArray)
SQUAD_SAVE_FILE_VALUE(IntArrayDictionary)

#undef SQUAD_SAVE_FILE_VALUE

}  // namespace engine
