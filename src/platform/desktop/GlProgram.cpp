/*
 * Builds a GL program from two shader sources, throwing when a stage or the link fails, with no
 * shader or program object left behind.
 */
#include "platform/desktop/GlProgram.hpp"

#include <stdexcept>
#include <string>

#include <epoxy/gl.h>

namespace Platform::Desktop {
namespace {

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to this size, terminator included.
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("OpenGL shader: ") + log);
    }
    return shader;
}

}  // namespace

unsigned LinkProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The vertex shader has no owner but this function, so it goes before the fragment stage's
        // error travels on.
        glDeleteShader(vs);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Shaders still attached are merely marked for deletion; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(program);
        throw std::runtime_error("OpenGL program did not link");
    }
    return program;
}

}  // namespace Platform::Desktop
