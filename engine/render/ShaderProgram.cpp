/*
 * Builds a program from a vertex and a fragment shader, then keeps its uniforms as recorded values
 * that reach GL late. The setters all go through record(), which finds the location, drops values
 * that change nothing and marks the rest dirty; use() binds the program and sends just the dirty
 * ones. Locations come from the linked program, so init() must have succeeded first. Setters need
 * no bound program, because glUniform* is called only in use().
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

GLShader compile(GLenum type, const std::string& source, const std::string& name) {
    GLShader shader(glCreateShader(type));
    const char* text = source.c_str();
    // With null lengths GL reads text up to its terminating zero. It copies the source, so text
    // need not outlive the call.
    glShaderSource(shader.get(), 1, &text, nullptr);
    glCompileShader(shader.get());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader.get(), GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating zero and is 0 when there is no log; at least
        // one zeroed byte keeps log.data() a valid empty string.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader.get(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::error("ShaderProgram '", name, "': ", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                   " shader does not compile: ", log.data());
        return {};
    }
    return shader;
}

}  // namespace

ShaderProgram* ShaderProgram::create(const std::string& vertexSource, const std::string& fragmentSource,
                                     const std::string& name) {
    return initAutoreleased(new ShaderProgram(), vertexSource, fragmentSource, name);
}

bool ShaderProgram::init(const std::string& vertexSource, const std::string& fragmentSource,
                         const std::string& name) {
    name_ = name;
    GLShader vertex = compile(GL_VERTEX_SHADER, vertexSource, name);
    if (!vertex) return false;
    GLShader fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    if (!fragment) return false;
    GLProgram program(glCreateProgram());
    glAttachShader(program.get(), vertex.get());
    glAttachShader(program.get(), fragment.get());
    // Attribute bindings take effect at link time, so they must come before glLinkProgram; bound
    // later, the linker's own numbering would stay in force.
    glBindAttribLocation(program.get(), static_cast<GLuint>(VertexAttribute::Position), "a_position");
    glBindAttribLocation(program.get(), static_cast<GLuint>(VertexAttribute::Color), "a_color");
    glBindAttribLocation(program.get(), static_cast<GLuint>(VertexAttribute::TexCoord), "a_texCoord");
    glBindAttribLocation(program.get(), static_cast<GLuint>(VertexAttribute::PointSize), "a_pointSize");
    glLinkProgram(program.get());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program.get(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program.get(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::error("ShaderProgram '", name, "': does not link: ", log.data());
        return false;
    }
    // GL keeps a deleted shader alive while it is attached, so detaching lets both be freed once
    // their handles are deleted.
    glDetachShader(program.get(), vertex.get());
    glDetachShader(program.get(), fragment.get());
    // Stored only after a successful link, and before the two lines below, whose lookups query
    // program_.
    program_ = std::move(program);
    projectionLocation_ = getUniformLocation("u_projection");
    record("u_texture", 0, false);
    return true;
}

GLint ShaderProgram::getUniformLocation(const std::string& uniform) const {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    // A missing name is cached as -1 too, so GL is asked once per name.
    const GLint location = glGetUniformLocation(program_.get(), uniform.c_str());
    locations_.emplace(uniform, location);
    return location;
}

void ShaderProgram::record(const std::string& uniform, const Value& value, bool notifyRenderer) {
    const GLint location = getUniformLocation(uniform);
    if (location < 0) return;
    auto it = uniforms_.find(location);
    // Returning here, before the flush, means that setting the same value again does not split a
    // batch. A uniform without a slot is stored whatever its value, even 0.
    if (it != uniforms_.end() && it->second.value == value) return;
    // Quads already queued with this program must still see the old value.
    if (notifyRenderer)
        if (Renderer* renderer = Renderer::getActive()) renderer->flushIfUsing(this);
    // The slot changes only after the flush: a draw that goes through use() uploads dirty values,
    // so writing first would give the queued quads the new value.
    Uniform& slot = uniforms_[location];
    slot.value = value;
    slot.dirty = true;
}

void ShaderProgram::setProjection(const std::array<float, 16>& columnMajor) {
    // Passes false, so no flush happens here; a caller that changes the projection while quads are
    // queued has to send them first.
    if (projectionLocation_ >= 0) record("u_projection", columnMajor, false);
}

// The argument's type selects the glUniform* call in use(), so it must match the shader's
// declaration; samplers take the int form.
void ShaderProgram::setUniform(const std::string& uniform, int value) { record(uniform, value, true); }
void ShaderProgram::setUniform(const std::string& uniform, float value) { record(uniform, value, true); }
void ShaderProgram::setUniform(const std::string& uniform, Vec2 value) { record(uniform, value, true); }
void ShaderProgram::setUniform(const std::string& uniform, Color4F value) { record(uniform, value, true); }
void ShaderProgram::setUniformMatrix4(const std::string& uniform, const std::array<float, 16>& columnMajor) {
    record(uniform, columnMajor, true);
}

void ShaderProgram::use() {
    // glUniform* writes to the program in use, so binding comes first. GL keeps uniform values per
    // program, which is why clean slots can be skipped.
    glUseProgram(program_.get());
    for (auto& [location, slot] : uniforms_) {
        if (!slot.dirty) continue;
        slot.dirty = false;
        const GLint loc = location;
        std::visit(
            [loc](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) {
                    glUniform1i(loc, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    glUniform1f(loc, v);
                } else if constexpr (std::is_same_v<T, Vec2>) {
                    glUniform2f(loc, v.x, v.y);
                } else if constexpr (std::is_same_v<T, Color4F>) {
                    glUniform4f(loc, v.r, v.g, v.b, v.a);
                } else {
                    glUniformMatrix4fv(loc, 1, GL_FALSE, v.data());
                }
            },
            slot.value);
    }
}

}  // namespace engine
