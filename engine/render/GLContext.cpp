/*
 * Opens an SDL window with an OpenGL ES 2.0 context and ties the life of both to one object.
 * create() goes through the video subsystem, the GL attributes, the window and the context in that
 * order, and a failed step undoes the earlier ones before returning nullptr. The destructor
 * releases them in reverse.
 */
#include "engine/render/GLContext.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<GLContext> GLContext::create(const GLContextDesc& desc) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error("GLContext: cannot start SDL video: ", SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes while it makes the window and the context, so they have to be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, desc.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, desc.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | (desc.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          desc.width, desc.height, flags);
    if (!window) {
        Log::error("GLContext: cannot create a ", desc.width, "x", desc.height, " window: ", SDL_GetError());
        // SDL counts subsystem starts, so each failure after the successful one above must give
        // its own back.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::error("GLContext: cannot create an OpenGL ES 2.0 context: ", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<GLContext> result(new GLContext());
    result->window_ = window;
    result->context_ = context;
    // The interval applies to the current context, which SDL_GL_CreateContext has just made
    // current.
    SDL_GL_SetSwapInterval(desc.vsync ? 1 : 0);
    GLint bits = 0;
    // The requested depth and stencil sizes are minimums, so the sizes actually granted are read
    // back and stored.
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    result->stencilBits_ = bits;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    result->depthBits_ = bits;
    return result;
}

GLContext::~GLContext() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GLContext::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void GLContext::swapBuffers() { SDL_GL_SwapWindow(window_); }

void GLContext::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void GLContext::windowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

std::string GLContext::description() const {
    // glGetString returns null when no context is current, and "?" then stands in for the text.
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_RENDERER) + " / " + text(GL_VERSION);
}

}  // namespace engine
