/*
 * Forwards each call to the settings of the current runtime and keeps no state of its own, so
 * reads, writes and saves issued while the same runtime is current share one store.
 */
#include "engine/io/PlayerPrefs.h"

#include "engine/core/Runtime.h"
#include "engine/io/StoredSettings.h"

namespace engine {

namespace {
// Looked up on every call instead of cached, so no reference to one runtime's settings outlives a
// change of the current runtime.
StoredSettings& Store() {
    return Runtime::Current().settings();
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int def) {
    return Store().GetInt(key, def);
}
float PlayerPrefs::GetFloat(std::string_view key, float def) {
    return Store().GetFloat(key, def);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    return Store().GetString(key, def);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
bool PlayerPrefs::Save() {
    return Store().Save();
}

}  // namespace engine
