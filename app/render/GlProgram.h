#pragma once

#include "app/render/Gl.h"

namespace app {

// Compiles and links a program from GLSL bodies that start after the #version line, which is
// chosen for the current context (3.30 core or 3.00 es). 0 after a logged error naming `what`.
GLuint BuildGlProgram(const char* vertexBody, const char* fragmentBody, const char* what);

}  // namespace app
