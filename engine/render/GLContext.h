#pragma once
// The OpenGL ES 2.0 context every pixel is drawn with, created through SDL2 together with its window.
// It works with a visible desktop window and with SDL_VIDEODRIVER=offscreen (EGL on Mesa, no display),
// which is what the tests and the headless host use. The context owns its SDL window and GL context
// and releases both on destruction; one is expected per process.
// Errors: create() logs one line with SDL's reason and returns nullptr.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct GLContextDesc {
    int width = 1024;  // window size in screen coordinates
    int height = 768;
    std::string title = "Ossavale";
    bool visible = false;  // hidden windows still have a drawable default framebuffer
    bool resizable = false;
    bool highDpi = false;  // drawable may then be larger than the window
    bool vsync = false;
    int depthBits = 24;
    int stencilBits = 8;
};

class GLContext {
public:
    static std::unique_ptr<GLContext> create(const GLContextDesc& desc = {});
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    SDL_Window* window() const { return window_; }
    void makeCurrent();
    void swapBuffers();

    // Size of the default framebuffer in pixels (differs from the window size on high-DPI screens).
    void drawableSize(int& width, int& height) const;
    void windowSize(int& width, int& height) const;
    int stencilBits() const { return stencilBits_; }
    int depthBits() const { return depthBits_; }
    // GL_RENDERER and GL_VERSION, for logs and benchmark reports.
    std::string description() const;

private:
    GLContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int stencilBits_ = 0;
    int depthBits_ = 0;
};

}  // namespace engine
