/*
 * Turns two GLSL bodies into a linked program for the current OpenGL context. Each body is
 * compiled behind a version line picked for that context, then both shaders are linked together. A
 * stage or a link that fails is logged with the driver's own message and gives 0. The shaders are
 * released on every path, so a caller owns nothing but the returned program.
 */
#include "app/render/GlProgram.h"

#include <string>

#include <spdlog/spdlog.h>

namespace app {

namespace {

// Handed to GL as a separate string ahead of the body, since GLSL allows only blanks and comments
// before #version.
const char* VersionLine() {
#ifdef __EMSCRIPTEN__
    return "#version 300 es\n";
#else
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\n";
#endif
}

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing zero, and a missing log still gets one byte.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

GLuint Compile(GLenum stage, const char* body, const char* what, const char* stageName) {
    const GLuint shader = glCreateShader(stage);
    const char* sources[] = {VersionLine(), body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        spdlog::error("{} {} shader does not compile: {}", what, stageName, InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint BuildGlProgram(const char* vertexBody, const char* fragmentBody, const char* what) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexBody, what, "vertex");
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentBody, what, "fragment");
    // Both stages are compiled before this test, so errors in both are logged in one run. Deleting
    // shader 0 does nothing, which spares a check for which one failed.
    if (vertex == 0 || fragment == 0) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes away with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        spdlog::error("{} shader program does not link: {}", what, InfoLog(program, true));
        glDeleteProgram(program);
        program = 0;
    }
    return program;
}

}  // namespace app
