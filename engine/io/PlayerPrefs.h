/*
 * Declares static accessors that let game code use stored settings without holding a runtime
 * object.
 */
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Static view of the current runtime's stored settings, for game code.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.f);
    // Returns an owned string, so the result does not depend on how long the key or default views
    // live.
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
};

}  // namespace engine
