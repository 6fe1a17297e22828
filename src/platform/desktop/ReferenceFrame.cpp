/*
 * Builds everything a frame needs once, in the constructor: a linked program, two triangles that
 * cover clip space and a generated checker texture. Draw sets the state it depends on, clears, and
 * blends the quad over the clear colour in a single draw call. The destructor releases the GL
 * names the constructor made, so it needs the same context current as the other two.
 */
#include "platform/desktop/ReferenceFrame.hpp"

#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

#include "platform/desktop/GlProgram.hpp"

namespace Platform::Desktop {
namespace {

// Positions are already in clip space, so no matrix is needed. The range -1..1 maps to uv 0..1:
// corner (-1, 1) gets uv (0, 1).
const char* Vertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
out vec2 vUv;
void main() { gl_Position = vec4(aPos, 0.0, 1.0); vUv = aPos * 0.5 + 0.5; })";

const char* Fragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = texture(uTexture, vUv); })";

constexpr int TextureSize = 256;

}  // namespace

ReferenceFrame::ReferenceFrame() {
    _program = LinkProgram(Vertex, Fragment);
    _sampler = glGetUniformLocation(_program, "uTexture");
    // Two triangles that share the diagonal from (-1, -1) to (1, 1).
    const float corners[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    // A checker at half alpha, so the blend has something to mix.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(TextureSize) * TextureSize * 4);
    for (int y = 0; y < TextureSize; ++y)
        for (int x = 0; x < TextureSize; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * TextureSize + x) * 4];
            // Cells are 16 texels wide: (0, 0) sums to 0 and is dark, (16, 0) sums to 1 and is
            // light, (16, 16) sums to 2 and is dark again.
            const bool dark = ((x / 16) + (y / 16)) % 2 == 0;
            p[0] = dark ? 60 : 200;
            p[1] = dark ? 120 : 220;
            p[2] = dark ? 40 : 90;
            p[3] = 128;
        }
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, TextureSize, TextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's default minifying filter reads mipmaps; with only level 0 uploaded the texture would be
    // incomplete, so a filter without mipmaps has to be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

ReferenceFrame::~ReferenceFrame() {
    glDeleteTextures(1, &_texture);
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
    glDeleteProgram(_program);
}

void ReferenceFrame::Draw(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // glClear obeys the scissor box, so the test must be off before the clear for it to reach the
    // whole window.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.55f, 0.75f, 0.95f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    glUniform1i(_sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace Platform::Desktop
