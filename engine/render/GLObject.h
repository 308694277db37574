#pragma once
// Move-only owners of GL object names (buffers, textures, framebuffers, renderbuffers, shaders,
// programs). Each deletes its name on destruction; a moved-from owner holds 0 and deletes nothing.
// They need a current GL context when they create or delete a name.
#include <GLES2/gl2.h>

#include <type_traits>
#include <utility>

namespace engine {

template <class Traits>
class GLObject {
public:
    GLObject() = default;
    explicit GLObject(GLuint name) : name_(name) {}
    ~GLObject() { reset(); }
    GLObject(const GLObject&) = delete;
    GLObject& operator=(const GLObject&) = delete;
    GLObject(GLObject&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    GLObject& operator=(GLObject&& other) noexcept {
        if (this != &other) {
            reset();
            name_ = std::exchange(other.name_, 0);
        }
        return *this;
    }

    // A freshly generated name (buffers, textures, framebuffers, renderbuffers).
    static GLObject generate() { return GLObject(Traits::generate()); }

    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    void reset() {
        if (name_ != 0) Traits::destroy(name_);
        name_ = 0;
    }

private:
    GLuint name_ = 0;
};

namespace detail {
struct GLBufferTraits {
    static GLuint generate() { GLuint n = 0; glGenBuffers(1, &n); return n; }
    static void destroy(GLuint n) { glDeleteBuffers(1, &n); }
};
struct GLTextureTraits {
    static GLuint generate() { GLuint n = 0; glGenTextures(1, &n); return n; }
    static void destroy(GLuint n) { glDeleteTextures(1, &n); }
};
struct GLFramebufferTraits {
    static GLuint generate() { GLuint n = 0; glGenFramebuffers(1, &n); return n; }
    static void destroy(GLuint n) { glDeleteFramebuffers(1, &n); }
};
struct GLRenderbufferTraits {
    static GLuint generate() { GLuint n = 0; glGenRenderbuffers(1, &n); return n; }
    static void destroy(GLuint n) { glDeleteRenderbuffers(1, &n); }
};
// Shaders and programs are made by glCreateShader/glCreateProgram with arguments; no generate().
struct GLShaderTraits {
    static void destroy(GLuint n) { glDeleteShader(n); }
};
struct GLProgramTraits {
    static void destroy(GLuint n) { glDeleteProgram(n); }
};
}  // namespace detail

using GLBuffer = GLObject<detail::GLBufferTraits>;
using GLTexture = GLObject<detail::GLTextureTraits>;
using GLFramebuffer = GLObject<detail::GLFramebufferTraits>;
using GLRenderbuffer = GLObject<detail::GLRenderbufferTraits>;
using GLShader = GLObject<detail::GLShaderTraits>;
using GLProgram = GLObject<detail::GLProgramTraits>;

static_assert(!std::is_copy_constructible_v<GLTexture> && !std::is_copy_assignable_v<GLTexture>);
static_assert(std::is_nothrow_move_constructible_v<GLTexture> && std::is_nothrow_move_assignable_v<GLTexture>);

}  // namespace engine
