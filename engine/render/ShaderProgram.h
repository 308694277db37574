#pragma once
// A linked GLSL ES 1.00 program with the engine's fixed attribute locations and a record of its
// uniform values. Setting a uniform records the value and uploads it when the renderer next draws
// with the program. A value set between two draws applies to the later one only: the renderer
// first sends out a pending batch that uses the program. Programs are reference counted; nodes
// retain the program they draw with.
//
// Built-in uniforms the renderer fills: u_projection (mat4, world coordinates to clip space; nodes
// hand the renderer world coordinates, so it is also the model-view-projection matrix) and
// u_texture (sampler, unit 0). Vertex shaders declare whichever attributes they read:
//   a_position vec2 (location 0), a_color vec4 (1, premultiplied), a_texCoord vec2 (2),
//   a_pointSize float (3, points only).
// Errors: create() logs the compiler or linker message with the program's name and returns nullptr.
#include <GLES2/gl2.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/render/GLObject.h"

namespace engine {

enum class VertexAttribute : GLuint {
    Position = 0,
    Color = 1,
    TexCoord = 2,
    PointSize = 3,
};

class ShaderProgram : public Ref {
public:
    static ShaderProgram* create(const std::string& vertexSource, const std::string& fragmentSource,
                                 const std::string& name);

    GLuint getHandle() const { return program_.get(); }
    const std::string& getName() const { return name_; }
    // -1 when the program has no such active uniform.
    GLint getUniformLocation(const std::string& uniform) const;

    // Unknown names are ignored (the compiler may have optimised the uniform away).
    void setUniform(const std::string& uniform, int value);
    void setUniform(const std::string& uniform, float value);
    void setUniform(const std::string& uniform, Vec2 value);
    void setUniform(const std::string& uniform, Color4F value);  // vec4
    void setUniformMatrix4(const std::string& uniform, const std::array<float, 16>& columnMajor);

    // Binds the program and uploads every value changed since its last use. Called by the renderer.
    void use();

private:
    friend class Renderer;
    using Value = std::variant<int, float, Vec2, Color4F, std::array<float, 16>>;
    struct Uniform {
        Value value;
        bool dirty = false;
    };
    bool init(const std::string& vertexSource, const std::string& fragmentSource, const std::string& name);
    void record(const std::string& uniform, const Value& value, bool notifyRenderer);
    void setProjection(const std::array<float, 16>& columnMajor);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);
    ShaderProgram() = default;

    GLProgram program_;
    std::string name_;
    mutable std::unordered_map<std::string, GLint> locations_;
    std::unordered_map<GLint, Uniform> uniforms_;
    GLint projectionLocation_ = -1;
};

}  // namespace engine
