/*
 * Builds the UI's GL program and sets its uniforms whenever it is made current.
 */
#include "app/render/UiShader.h"

#include "app/render/GlProgram.h"

namespace app {

namespace {

// The locations must match the attribute constants of UiShader. Pixels from 0 to uScreen become -1
// to 1, so x 400 of 800 lands at 0; z passes through unchanged as normalised depth.
constexpr const char* kVertexBody = R"(
precision highp float;
uniform vec2 uScreen;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.xy / uScreen * 2.0 - 1.0, aPosition.z, 1.0);
}
)";

constexpr const char* kFragmentBody = R"(
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace

UiShader::UiShader() {
    program_ = BuildGlProgram(kVertexBody, kFragmentBody, "UI");
    if (program_ == 0) {
        return;
    }
    screenUniform_ = glGetUniformLocation(program_, "uScreen");
    textureUniform_ = glGetUniformLocation(program_, "uTexture");
}

UiShader::~UiShader() {
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
}

void UiShader::Use(float screenWidth, float screenHeight) const {
    glUseProgram(program_);
    glUniform2f(screenUniform_, screenWidth, screenHeight);
    // Texture unit 0 is the one UiRenderer::Flush activates before it binds each batch's texture.
    glUniform1i(textureUniform_, 0);
}

}  // namespace app
