#pragma once

#include "app/render/Gl.h"

namespace app {

// The UI program: screen-pixel positions (origin bottom-left), texture coordinates and a colour
// per vertex; the colour multiplies the texture. Compiled as GLSL 3.30 core or GLSL ES 3.00,
// whichever the current context speaks; the sources differ only in their #version line.
class UiShader {
public:
    static constexpr GLuint kPositionAttribute = 0;
    static constexpr GLuint kUvAttribute = 1;
    static constexpr GLuint kColorAttribute = 2;

    // Needs a current GL context. On a compile or link failure the error is logged and ok() is
    // false.
    UiShader();
    ~UiShader();
    UiShader(const UiShader&) = delete;
    UiShader& operator=(const UiShader&) = delete;

    bool ok() const { return program_ != 0; }
    // Makes the program current for a screen of the given size in pixels.
    void Use(float screenWidth, float screenHeight) const;

private:
    GLuint program_ = 0;
    GLint screenUniform_ = -1;
    GLint textureUniform_ = -1;
};

}  // namespace app
