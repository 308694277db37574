#pragma once
// Source and destination blend factors for one draw. Colours in the engine are premultiplied by
// alpha, so the usual "over" blend is (ONE, ONE_MINUS_SRC_ALPHA).
#include <GLES2/gl2.h>

namespace engine {

struct BlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc&) const = default;

    static constexpr BlendFunc alphaPremultiplied() { return {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc alphaNonPremultiplied() { return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc additive() { return {GL_ONE, GL_ONE}; }
    // Replaces what is below: blending switched off.
    static constexpr BlendFunc disable() { return {GL_ONE, GL_ZERO}; }
};

}  // namespace engine
