#include "app/render/UiShader.h"

#include <string>

#include <spdlog/spdlog.h>

namespace app {

namespace {

constexpr const char* kVertexBody = R"(
precision highp float;
uniform vec2 uScreen;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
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

const char* VersionLine() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\n";
}

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

GLuint Compile(GLenum stage, const char* body, const char* stageName) {
    const GLuint shader = glCreateShader(stage);
    const char* sources[] = {VersionLine(), body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        spdlog::error("UI {} shader does not compile: {}", stageName, InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

UiShader::UiShader() {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexBody, "vertex");
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentBody, "fragment");
    if (vertex == 0 || fragment == 0) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        spdlog::error("UI shader program does not link: {}", InfoLog(program_, true));
        glDeleteProgram(program_);
        program_ = 0;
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
    glUniform1i(textureUniform_, 0);
}

}  // namespace app
