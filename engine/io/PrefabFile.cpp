/*
 * Reads content files into text or JSON, returning false with a reason in error when a step fails.
 * ReadContentJson builds on ReadContentText, so the size limit applies to both.
 */
#include "engine/io/PrefabFile.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace engine {

bool ReadContentText(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read the file: " + ec.message();
        return false;
    }
    // Checked before any content is read, so an oversized file is never loaded; a file of exactly
    // the limit passes.
    if (size > kMaxContentFileBytes) {
        error = "the file is too large (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

bool ReadContentJson(const std::filesystem::path& file, nlohmann::json& json, std::string& error) {
    std::string text;
    if (!ReadContentText(file, text, error)) {
        return false;
    }
    try {
        // Parsing finishes before the assignment, so json keeps its old value on a syntax error.
        // An empty file counts as one.
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = std::string("invalid JSON: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace engine
