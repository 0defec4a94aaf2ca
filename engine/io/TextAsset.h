#pragma once

#include <string>

namespace engine {

// The text of a content file (".txt" or ".json"), loaded by resource path.
class TextAsset {
public:
    TextAsset(std::string name, std::string text)
        : name_(std::move(name)), text_(std::move(text)) {}

    const std::string& name() const { return name_; }
    const std::string& text() const { return text_; }

private:
    std::string name_;
    std::string text_;
};

}  // namespace engine
