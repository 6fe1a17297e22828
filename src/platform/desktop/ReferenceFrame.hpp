// The least a window's frame can cost on this machine's display: a clear, one full-screen textured quad
// blended over it, nothing else. Benchmarks time the game's frame against it. Needs the window's GL
// context current.
#pragma once

namespace Platform::Desktop {

class ReferenceFrame {
public:
    ReferenceFrame();
    ~ReferenceFrame();
    ReferenceFrame(const ReferenceFrame&) = delete;
    ReferenceFrame& operator=(const ReferenceFrame&) = delete;

    // Draws the frame over the whole `width` x `height` viewport; the caller presents it.
    void Draw(int width, int height);

private:
    unsigned _program = 0, _vao = 0, _vbo = 0, _texture = 0;
    int _sampler = -1;
};

}  // namespace Platform::Desktop
