/*
 * Collects quads, triangles and points into one pending batch and sends it to OpenGL ES as a
 * single draw call once the texture, program, blend mode or primitive changes or the batch is
 * full. The draw calls only append to CPU arrays; flush() uploads them, draws, counts the filled
 * pixels and empties the batch. Whatever changes GL state flushes first, so that queued geometry
 * is drawn under the state it was queued with. State is kept per target on a stack whose first
 * entry is the screen: viewport, world size, scissor stack, stencil clips and drawn bounds. The
 * apply functions derive the GL settings from the top entry, so pushing or popping a target needs
 * no saved GL state.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace {

// The constructor puts the new renderer here and remembers the one it displaced; the destructor
// puts that one back.
Renderer* activeRenderer = nullptr;

// Above this many vertices a batch is sent out: indices are 16 bits.
constexpr size_t MAX_BATCH_VERTICES = 65532;

// Used by two programs, the plain textured one and the alpha-tested one for masks.
const char* const TEXTURE_COLOR_VERTEX = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
})";

// Untextured triangles use this shader too: prepareBatch() gives them a white 1x1 texture, so the
// product is just the vertex colour.
const char* const TEXTURE_COLOR_FRAGMENT = R"(
precision mediump float;
uniform sampler2D u_texture;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
})";

// A discarded fragment never reaches the stencil test, so the transparent parts of a mask image
// leave the stencil bit unset. The comparison includes equality, so a threshold of 0 still drops
// fully transparent texels.
const char* const ALPHA_TEST_FRAGMENT = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    vec4 color = texture2D(u_texture, v_texCoord) * v_color;
    if (color.a <= u_alphaThreshold) discard;
    gl_FragColor = color;
})";

// Has no texture coordinate or sampler. resolveProgram() does not choose this program by itself;
// it is used when a caller asks for it.
const char* const COLOR_VERTEX = R"(
attribute vec2 a_position;
attribute vec4 a_color;
uniform mat4 u_projection;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
})";

const char* const COLOR_FRAGMENT = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
})";

// The size also travels in a varying because a fragment shader cannot read gl_PointSize, and the
// disc shader needs it to measure distances in pixels.
const char* const POINT_VERTEX = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute float a_pointSize;
uniform mat4 u_projection;
varying lowp vec4 v_color;
varying mediump float v_size;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    gl_PointSize = a_pointSize;
    v_color = a_color;
    v_size = a_pointSize;
})";

const char* const POINT_SPRITE_FRAGMENT = R"(
precision mediump float;
uniform sampler2D u_texture;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, gl_PointCoord) * v_color;
})";

// Coverage falls from 1 to 0 over the outermost pixel so that discs look round at any size.
const char* const POINT_DISC_FRAGMENT = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump float v_size;
void main() {
    float radius = v_size * 0.5;
    float distance = length(gl_PointCoord - vec2(0.5)) * v_size;
    float coverage = clamp(radius - distance + 0.5, 0.0, 1.0);
    gl_FragColor = v_color * coverage;
})";

// The area of triangle (a, b, c) inside `clip`: the triangle cut by each of the rectangle's four
// sides in turn, then the polygon's area.
float clippedTriangleArea(const Vertex& a, const Vertex& b, const Vertex& c, const Rect& clip) {
    struct Point {
        float x, y;
    };
    // Cutting a convex polygon by one side adds at most one corner, so a triangle cut four times
    // has at most 3 + 4 = 7 corners and fits in 8.
    std::array<Point, 8> polygon{Point{a.x, a.y}, Point{b.x, b.y}, Point{c.x, c.y}};
    size_t count = 3;
    // `inside` is a signed distance from one side, positive inside.
    auto cutBy = [&](auto inside) {
        std::array<Point, 8> cut{};
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i) {
            const Point& p = polygon[i];
            const Point& q = polygon[(i + 1) % count];
            const float dp = inside(p), dq = inside(q);
            if (dp >= 0.f) cut[kept++] = p;
            if ((dp >= 0.f) != (dq >= 0.f)) {
                // The signs differ here, so dp - dq cannot be zero. With dp = 2 and dq = -6, t is
                // 0.25: the crossing lies a quarter of the way from p to q.
                const float t = dp / (dp - dq);
                cut[kept++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
            }
        }
        polygon = cut;
        count = kept;
    };
    cutBy([&](const Point& p) { return p.x - clip.getMinX(); });
    cutBy([&](const Point& p) { return clip.getMaxX() - p.x; });
    cutBy([&](const Point& p) { return p.y - clip.getMinY(); });
    cutBy([&](const Point& p) { return clip.getMaxY() - p.y; });
    // Shoelace formula, which gives twice the signed area. The sign depends on the winding, so the
    // absolute value is taken and both windings count alike.
    float twice = 0.f;
    for (size_t i = 0; i < count; ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % count];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::abs(twice) * 0.5f;
}

Rect intersect(const Rect& a, const Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX()), minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX()), maxY = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that do not overlap give a zero size rather than a negative one, which
    // pushScissor() and countFill() rely on.
    return {minX, minY, std::max(0.f, maxX - minX), std::max(0.f, maxY - minY)};
}

}  // namespace

Renderer* Renderer::getActive() { return activeRenderer; }

Renderer::Renderer() {
    previousActive_ = activeRenderer;
    activeRenderer = this;

    // Both lists share their index with builtins_, and getBuiltinProgram() uses the enum value as
    // that index, so the order here must follow BuiltinProgram.
    const std::pair<const char*, const char*> sources[] = {
        {TEXTURE_COLOR_VERTEX, TEXTURE_COLOR_FRAGMENT}, {COLOR_VERTEX, COLOR_FRAGMENT},
        {TEXTURE_COLOR_VERTEX, ALPHA_TEST_FRAGMENT},    {POINT_VERTEX, POINT_SPRITE_FRAGMENT},
        {POINT_VERTEX, POINT_DISC_FRAGMENT},
    };
    const char* const names[] = {"texture-color", "color", "texture-color-alpha-test", "point-sprite",
                                 "point-disc"};
    for (size_t i = 0; i < builtins_.size(); ++i) {
        builtins_[i] = ShaderProgram::create(sources[i].first, sources[i].second, names[i]);
        assert(builtins_[i] && "Renderer: a built-in program does not build");
    }
    maskProgram_ = builtins_[static_cast<size_t>(BuiltinProgram::TextureColorAlphaTest)];

    Image white(1, 1);
    white.fill({255, 255, 255, 255});
    white_ = Texture2D::create(white);
    vertexBuffer_ = GLBuffer::generate();
    indexBuffer_ = GLBuffer::generate();

    // Until setScreenTarget() is called, the screen is taken from the current viewport with one
    // world point per pixel. The lower bound of 1 keeps the world from being empty, since
    // projection() divides by its size.
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    Target screen;
    screen.pixelsWide = std::max(1, viewport[2]);
    screen.pixelsHigh = std::max(1, viewport[3]);
    screen.world = {static_cast<float>(screen.pixelsWide), static_cast<float>(screen.pixelsHigh)};
    screen.viewport = {0, 0, screen.pixelsWide, screen.pixelsHigh};
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    screen.stencilBits = bits;
    // Kept apart from the target's own count, so that setStencilBitsLimit() can lower the screen's
    // bits and raise them again later.
    screenStencilBits_ = bits;
    targets_.push_back(screen);
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    packedDepthStencil_ = extensions && std::strstr(extensions, "GL_OES_packed_depth_stencil") != nullptr;
    // Room for 1024 quads, at 4 vertices and 6 indices each, before the arrays have to grow.
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

Renderer::~Renderer() {
    // A renderer that is no longer the active one leaves the pointer as it is.
    if (activeRenderer == this) activeRenderer = previousActive_;
}

// May be called while a render target is pushed: the screen's entry is updated at once, but GL is
// only touched when the screen is the current target. Otherwise the new values take effect when
// the last pushed target is popped.
void Renderer::setScreenTarget(int pixelsWide, int pixelsHigh, Size worldSize) {
    assert(pixelsWide > 0 && pixelsHigh > 0 && !worldSize.empty() && "Renderer: empty screen target");
    flush();
    Target& screen = targets_.front();
    screen.pixelsWide = pixelsWide;
    screen.pixelsHigh = pixelsHigh;
    screen.world = worldSize;
    screen.viewport = fitWorld(worldSize, pixelsWide, pixelsHigh);
    if (targets_.size() == 1) applyTarget();
}

// Finds the largest centred area with the world's proportions. A 480x320 world on 1920x1080 pixels
// compares 1920 * 320 = 614400 with 1080 * 480 = 518400, so the height limits: the width becomes
// 1080 * 480 / 320 = 1620 and x becomes (1920 - 1620) / 2 = 150.
PixelRect Renderer::fitWorld(Size world, int pixelsWide, int pixelsHigh) {
    assert(pixelsWide > 0 && pixelsHigh > 0 && !world.empty() && "Renderer::fitWorld: empty size");
    // Compared as cross products, so that equal proportions give the whole area without a rounding step.
    const double wide = pixelsWide, high = pixelsHigh;
    PixelRect fit{0, 0, pixelsWide, pixelsHigh};
    if (wide * world.height <= high * world.width) {
        // The clamp keeps at least one pixel for extreme proportions, where rounding could give 0.
        fit.height = std::clamp(static_cast<int>(std::lround(wide * world.height / world.width)), 1, pixelsHigh);
    } else {
        fit.width = std::clamp(static_cast<int>(std::lround(high * world.width / world.height)), 1, pixelsWide);
    }
    fit.x = (pixelsWide - fit.width) / 2;
    fit.y = (pixelsHigh - fit.height) / 2;
    return fit;
}

// Can be true for the screen alone, because pushRenderTarget() gives its targets a viewport that
// covers all their pixels.
bool Renderer::isLetterboxed() const {
    const Target& t = target();
    return t.viewport != PixelRect{0, 0, t.pixelsWide, t.pixelsHigh};
}

// Leaves the scissor test on the world's area of a letterboxed target, off otherwise.
void Renderer::clearBars() {
    // glClear obeys the scissor test, so it has to be off for the bars to be painted. Turning it
    // back on around the viewport then limits the caller's own clear to the world's area; the
    // caller restores the real scissor with applyScissor().
    glDisable(GL_SCISSOR_TEST);
    if (!isLetterboxed()) return;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(barColor_.r, barColor_.g, barColor_.b, barColor_.a);
    glClear(GL_COLOR_BUFFER_BIT);
    const PixelRect& v = target().viewport;
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, v.y, v.width, v.height);
}

void Renderer::beginFrame() {
    assert(targets_.size() == 1 && "Renderer: a render target is still pushed at the start of a frame");
    frame_ = {};
    // Forgets the cached blend mode, so the first batch of the frame sets blending again whatever
    // other GL code did in between.
    blendKnown_ = false;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    applyTarget();
}

void Renderer::endFrame() {
    // Sends the last batch before the counters are copied, so that it is included in lastFrame_.
    flush();
    lastFrame_ = frame_;
}

// Transparent black empties the drawn bounds; any other colour, even one with zero alpha, marks
// the whole world as drawn.
void Renderer::noteClear(Color4F color) {
    const bool transparent = color.r == 0.f && color.g == 0.f && color.b == 0.f && color.a == 0.f;
    target().drawn = transparent ? std::nullopt : std::optional<Rect>(Rect{Vec2{}, target().world});
}

std::optional<Rect> Renderer::getDrawnBounds() {
    // The bounds grow in countFill(), which runs during a flush, so queued geometry has to go out
    // before they are read.
    flush();
    return target().drawn;
}

void Renderer::clear(Color4F color) {
    flush();
    noteClear(color);
    clearBars();
    // glClear obeys the colour, stencil and depth write masks, and an active clip leaves the
    // stencil mask at 0. They are opened first, and applyStencil() puts the stencil state back
    // afterwards.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClearStencil(0);
    glClearDepthf(1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    applyScissor();
    applyStencil();
}

void Renderer::clearColor(Color4F color) {
    flush();
    noteClear(color);
    clearBars();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    applyScissor();
}

void Renderer::clearStencil(int value) {
    flush();
    // With the scissor off the value reaches the whole buffer, not just the current scissor
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(0xFF);
    glClearStencil(value);
    glClear(GL_STENCIL_BUFFER_BIT);
    applyScissor();
    applyStencil();
}

ShaderProgram* Renderer::getBuiltinProgram(BuiltinProgram which) const {
    assert(which != BuiltinProgram::Count);
    return builtins_[static_cast<size_t>(which)].get();
}

ShaderProgram* Renderer::resolveProgram(ShaderProgram* program, Primitive primitive, bool textured) const {
    if (primitive == Primitive::Triangles) {
        // While an alpha-tested mask is drawn, triangles use the mask program even if the caller
        // passed its own, since that is the one that discards transparent texels. Points keep
        // their program.
        if (target().maskPhase && target().maskAlphaTest) return maskProgram_.get();
        return program ? program : getBuiltinProgram(BuiltinProgram::TextureColor);
    }
    if (program) return program;
    return getBuiltinProgram(textured ? BuiltinProgram::PointSprite : BuiltinProgram::PointDisc);
}

// Makes sure the pending batch can take vertexCount more vertices with these settings, flushing
// the old one if it cannot. Call it before reading any array size for an offset, because a flush
// empties the arrays.
void Renderer::prepareBatch(Primitive primitive, Texture2D* texture, ShaderProgram* program, BlendFunc blend,
                            size_t vertexCount) {
    const bool textured = texture != nullptr;
    if (!texture) texture = white_.get();
    // The program is resolved before the comparison, so passing null and passing the default
    // program explicitly share a batch. Whether there was a texture is noted before white_
    // replaces null, or untextured points would be drawn as sprites instead of discs.
    const BatchKey key{primitive, texture, resolveProgram(program, primitive, textured), blend};
    const size_t pending = primitive == Primitive::Points ? points_.size() : vertices_.size();
    if (key == batchKey_ && pending + vertexCount <= MAX_BATCH_VERTICES) return;
    // Counts changes of settings only; a batch that goes out because it is full is not a break.
    if (batchKey_.primitive != Primitive::None && key != batchKey_) ++frame_.batchBreaks;
    flush();
    // Set after the flush, which resets the key. The key holds plain pointers, so batchTexture_
    // and batchProgram_ hold on to the objects until the batch has been drawn.
    batchKey_ = key;
    batchTexture_ = key.texture;
    batchProgram_ = key.program;
}

void Renderer::drawQuads(Texture2D* texture, ShaderProgram* program, BlendFunc blend, const Vertex* vertices,
                         size_t quadCount) {
    if (quadCount == 0) return;
    // Batches hold at most MAX_BATCH_VERTICES; a longer run goes out in pieces.
    constexpr size_t maxQuads = MAX_BATCH_VERTICES / 4;
    // A piece holds up to 65532 / 4 = 16383 quads, whose highest index, 65531, still fits in 16
    // bits.
    while (quadCount > 0) {
        const size_t n = std::min(quadCount, maxQuads);
        Vertex* out = appendQuads(texture, program, blend, n);
        std::copy_n(vertices, n * 4, out);
        vertices += n * 4;
        quadCount -= n;
    }
}

// Returns room for quadCount * 4 vertices that the caller must fill in before the next flush. The
// pointer goes stale with the next call that appends or flushes, since the array may move or be
// emptied.
Vertex* Renderer::appendQuads(Texture2D* texture, ShaderProgram* program, BlendFunc blend, size_t quadCount) {
    assert(quadCount * 4 <= MAX_BATCH_VERTICES && "Renderer::appendQuads: too many quads at once");
    prepareBatch(Primitive::Triangles, texture, program, blend, quadCount * 4);
    const size_t first = vertices_.size();
    vertices_.resize(first + quadCount * 4);
    const size_t firstIndex = indices_.size();
    indices_.resize(firstIndex + quadCount * 6);
    uint16_t* index = indices_.data() + firstIndex;
    // Corners come in strip order, and the two triangles share the edge between corners 1 and 2.
    // With 8 vertices already pending, the first quad gets indices 8, 9, 10 and 10, 9, 11.
    for (size_t q = 0; q < quadCount; ++q) {
        const auto base = static_cast<uint16_t>(first + q * 4);
        index[0] = base;
        index[1] = static_cast<uint16_t>(base + 1);
        index[2] = static_cast<uint16_t>(base + 2);
        index[3] = static_cast<uint16_t>(base + 2);
        index[4] = static_cast<uint16_t>(base + 1);
        index[5] = static_cast<uint16_t>(base + 3);
        index += 6;
    }
    return vertices_.data() + first;
}

void Renderer::drawTriangles(Texture2D* texture, ShaderProgram* program, BlendFunc blend, const Vertex* vertices,
                             size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    assert(vertexCount <= MAX_BATCH_VERTICES && "Renderer::drawTriangles: too many vertices in one call");
    prepareBatch(Primitive::Triangles, texture, program, blend, vertexCount);
    // The caller's indices count from its own first vertex and are shifted to its place in the
    // batch: with 8 vertices pending, index 2 becomes 10.
    const auto base = static_cast<uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) {
        assert(indices[i] < vertexCount && "Renderer::drawTriangles: index out of range");
        indices_.push_back(static_cast<uint16_t>(base + indices[i]));
    }
}

void Renderer::drawPoints(Texture2D* texture, ShaderProgram* program, BlendFunc blend, const PointVertex* points,
                          size_t count) {
    while (count > 0) {
        const size_t n = std::min(count, MAX_BATCH_VERTICES);
        prepareBatch(Primitive::Points, texture, program, blend, n);
        const size_t first = points_.size();
        points_.insert(points_.end(), points, points + n);
        // A scaled screen (a resized or high-DPI window) shows points as large as the rest of the world.
        const Target& t = target();
        // Sizes are stored in pixels from here on, and only the points just added are scaled. An
        // 800-pixel viewport over a 400-point world gives 2, so a size of 10 becomes 20.
        const float pixelsPerPoint = static_cast<float>(t.viewport.width) / t.world.width;
        if (pixelsPerPoint != 1.f)
            for (size_t i = first; i < points_.size(); ++i) points_[i].size *= pixelsPerPoint;
        points += n;
        count -= n;
    }
}

// Lets a change to a program's uniforms leave queued geometry alone: call it before the change,
// and a batch waiting on that program is drawn with the old values.
void Renderer::flushIfUsing(const ShaderProgram* program) {
    if (!flushing_ && batchKey_.program == program) flush();
}

void Renderer::flush() {
    // The flag makes nested calls return at once, so that setting the projection below cannot
    // start a second flush of the same batch through flushIfUsing().
    if (flushing_ || batchKey_.primitive == Primitive::None) return;
    flushing_ = true;
    ShaderProgram* program = batchKey_.program;
    // Set on each flush, because the same program may last have drawn into a target with another
    // world size.
    program->setProjection(projection());
    program->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchKey_.texture->getName());
    applyBlend(batchKey_.blend);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
    const auto position = static_cast<GLuint>(VertexAttribute::Position);
    const auto color = static_cast<GLuint>(VertexAttribute::Color);
    const auto texCoord = static_cast<GLuint>(VertexAttribute::TexCoord);
    const auto pointSize = static_cast<GLuint>(VertexAttribute::PointSize);
    glEnableVertexAttribArray(position);
    glEnableVertexAttribArray(color);
    // Has to run before the arrays are cleared, and while the current target is still the one the
    // batch is drawn into.
    countFill();
    if (batchKey_.primitive == Primitive::Triangles && !indices_.empty()) {
        uploadVertices(vertices_.data(), vertices_.size() * sizeof(Vertex));
        glEnableVertexAttribArray(texCoord);
        // The two vertex layouts share attribute slots. A slot left enabled from the other layout
        // would make GL fetch through an outdated pointer, so each branch turns off the one it
        // does not use.
        glDisableVertexAttribArray(pointSize);
        glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, x)));
        // GL_TRUE normalises the colour bytes, so 255 arrives in the shader as 1.0.
        glVertexAttribPointer(color, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        glVertexAttribPointer(texCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.get());
        const size_t indexBytes = indices_.size() * sizeof(uint16_t);
        if (indexBytes > indexCapacity_) {
            indexCapacity_ = std::max(indexBytes, indexCapacity_ * 2);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices_.data());
        // With an element buffer bound, the last argument is an offset into it, so nullptr means
        // from its start.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
        ++frame_.drawCalls;
        frame_.vertices += static_cast<uint32_t>(vertices_.size());
    } else if (batchKey_.primitive == Primitive::Points && !points_.empty()) {
        uploadVertices(points_.data(), points_.size() * sizeof(PointVertex));
        glDisableVertexAttribArray(texCoord);
        glEnableVertexAttribArray(pointSize);
        glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, sizeof(PointVertex),
                              reinterpret_cast<const void*>(offsetof(PointVertex, x)));
        glVertexAttribPointer(color, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PointVertex),
                              reinterpret_cast<const void*>(offsetof(PointVertex, color)));
        glVertexAttribPointer(pointSize, 1, GL_FLOAT, GL_FALSE, sizeof(PointVertex),
                              reinterpret_cast<const void*>(offsetof(PointVertex, size)));
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points_.size()));
        ++frame_.drawCalls;
        frame_.vertices += static_cast<uint32_t>(points_.size());
    }
    // clear() keeps the arrays' capacity, so later batches append without allocating again.
    vertices_.clear();
    indices_.clear();
    points_.clear();
    batchKey_ = {};
    batchTexture_.reset();
    batchProgram_.reset();
    flushing_ = false;
}

// Adds the batch to the frame's fill counters and widens the target's drawn bounds. Overlapping
// shapes count each time, so the result measures fill work rather than covered area.
void Renderer::countFill() {
    const Target& t = target();
    // A scissor may reach past the target; nothing is drawn there.
    const Rect clip = intersect(getScissorRect(), Rect{Vec2{}, t.world});
    // Pixels per square world point. A 960x640 viewport over a 480x320 world gives 2 * 2 = 4.
    const double pixelsPerArea = static_cast<double>(t.viewport.width) / t.world.width *
                                 (static_cast<double>(t.viewport.height) / t.world.height);
    double area = 0.0;
    if (batchKey_.primitive == Primitive::Triangles) {
        for (size_t i = 0; i + 2 < indices_.size(); i += 3)
            area += clippedTriangleArea(vertices_[indices_[i]], vertices_[indices_[i + 1]], vertices_[indices_[i + 2]],
                                        clip);
        area *= pixelsPerArea;
    } else {
        // Point sizes are in pixels already.
        for (const PointVertex& p : points_) area += static_cast<double>(p.size) * p.size;
    }
    frame_.filledPixels += area;
    if (batchKey_.blend != BlendFunc::disable()) frame_.blendedPixels += area;

    // A mask writes no colour.
    if (t.maskPhase || area <= 0.0) return;
    // Starts inside out, with the minimum at the far edge and the maximum at the near one, so the
    // first call of reach() can move both.
    float minX = clip.getMaxX(), minY = clip.getMaxY(), maxX = clip.getMinX(), maxY = clip.getMinY();
    auto reach = [&](float x, float y, float half) {
        minX = std::min(minX, x - half);
        maxX = std::max(maxX, x + half);
        minY = std::min(minY, y - half);
        maxY = std::max(maxY, y + half);
    };
    if (batchKey_.primitive == Primitive::Triangles) {
        for (const Vertex& v : vertices_) reach(v.x, v.y, 0.f);
    } else {
        // Point sizes were turned into pixels in drawPoints(); here they go back to world points
        // to match the positions.
        const float pointsPerPixel = t.world.width / static_cast<float>(t.viewport.width);
        for (const PointVertex& p : points_) reach(p.x, p.y, p.size * 0.5f * pointsPerPixel);
    }
    // The bounds are the box around all vertices cut to the clip, so they may be larger than what
    // the shapes really cover.
    minX = std::max(minX, clip.getMinX());
    minY = std::max(minY, clip.getMinY());
    maxX = std::min(maxX, clip.getMaxX());
    maxY = std::min(maxY, clip.getMaxY());
    if (maxX <= minX || maxY <= minY) return;
    const Rect drawn{minX, minY, maxX - minX, maxY - minY};
    target().drawn = t.drawn ? t.drawn->unionWithRect(drawn) : drawn;
}

// The buffers keep their storage and only grow: reallocating every batch costs the driver fresh
// pages each time.
void Renderer::uploadVertices(const void* data, size_t bytes) {
    // Expects the vertex buffer to be bound already, as flush() does. At least doubling keeps
    // reallocations rare: with 1000 bytes of storage, a need for 1200 allocates 2000 and a need
    // for 5000 allocates 5000.
    if (bytes > vertexCapacity_) {
        vertexCapacity_ = std::max(bytes, vertexCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// (ONE, ZERO) replaces what is below, which is what drawing with blending off does; a software
// rasteriser then need not read the target at all.
void Renderer::applyBlend(BlendFunc blend) {
    if (blendKnown_ && blend == currentBlend_) return;
    if (blend == BlendFunc::disable()) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(blend.src, blend.dst);
    }
    currentBlend_ = blend;
    blendKnown_ = true;
}

std::array<float, 16> Renderer::projection() const {
    const Size world = target().world;
    const float sx = 2.f / world.width, sy = 2.f / world.height;
    // Column by column, as GL expects: world (0, 0) goes to (-1, -1) and the far corner to (1, 1).
    // With a width of 480, x = 360 becomes 360 * 2 / 480 - 1 = 0.5.
    return {sx, 0.f, 0.f, 0.f, 0.f, sy, 0.f, 0.f, 0.f, 0.f, -1.f, 0.f, -1.f, -1.f, 0.f, 1.f};
}

// --- Scissor -----------------------------------------------------------------------------------------

void Renderer::pushScissor(const Rect& worldRect) {
    flush();
    Target& t = target();
    Rect rect{worldRect.origin, Size{std::max(0.f, worldRect.size.width), std::max(0.f, worldRect.size.height)}};
    // A nested rectangle can only narrow the one around it, so the top entry alone describes the
    // whole stack.
    if (!t.scissors.empty()) rect = intersect(t.scissors.back(), rect);
    t.scissors.push_back(rect);
    applyScissor();
}

void Renderer::popScissor() {
    assert(!target().scissors.empty() && "Renderer::popScissor without a push");
    flush();
    target().scissors.pop_back();
    applyScissor();
}

Rect Renderer::getScissorRect() const {
    // Without a scissor the whole world counts as the rectangle, which gives countFill() a clip in
    // both cases.
    if (target().scissors.empty()) return {Vec2{}, target().world};
    return target().scissors.back();
}

// On a letterboxed screen the scissor test always runs: the viewport alone lets wide points and
// lines spill into the bars.
void Renderer::applyScissor() {
    const Target& t = target();
    const PixelRect& v = t.viewport;
    if (t.scissors.empty()) {
        if (!isLetterboxed()) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(v.x, v.y, v.width, v.height);
        return;
    }
    const Rect& r = t.scissors.back();
    const float sx = static_cast<float>(v.width) / t.world.width;
    const float sy = static_cast<float>(v.height) / t.world.height;
    // World rectangles may reach past the world; the bars never show what they hold.
    auto along = [](float world, float scale, int origin, int length) {
        // Edges are rounded, not sizes, so rectangles that touch in the world also touch in
        // pixels. At 1.5 pixels per point and origin 0, x from 1 to 3 gives edges 2 and 5, and a
        // neighbour starting at 3 starts at 5 as well.
        return static_cast<GLint>(std::clamp(origin + std::lround(world * scale), long{origin}, long{origin} + length));
    };
    const GLint x0 = along(r.getMinX(), sx, v.x, v.width), x1 = along(r.getMaxX(), sx, v.x, v.width);
    const GLint y0 = along(r.getMinY(), sy, v.y, v.height), y1 = along(r.getMaxY(), sy, v.y, v.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// --- Stencil -----------------------------------------------------------------------------------------
// Level i of the clip stack owns stencil bit i. A mask sets its bit where it is drawn; content then
// passes where every level's bit is set (or clear, for inverted levels).

void Renderer::beginStencilMask(bool inverted, float alphaThreshold) {
    // The order is beginStencilMask(), draw the mask, endStencilMask(), draw the content,
    // popStencilClip(). Another clip may be opened within the content, but not while a mask is
    // being drawn.
    flush();
    Target& t = target();
    assert(!t.maskPhase && "Renderer::beginStencilMask while a mask is being drawn");
    // Once per framebuffer: a page without stencil clips every frame.
    if (t.stencilBits == 0 && warnedNoStencil_.insert(t.framebuffer).second)
        Log::warning("Renderer: the render target has no stencil buffer; clipping is ignored");
    assert((t.stencilBits == 0 || static_cast<int>(t.stencil.size()) < std::min(t.stencilBits, 8)) &&
           "Renderer: more nested stencil clips than stencil bits");
    t.stencil.push_back({inverted});
    t.maskPhase = true;
    // A threshold of 1 or more would discard every texel, so it means no alpha test: the mask's
    // whole geometry counts.
    t.maskAlphaTest = alphaThreshold < 1.f;
    if (t.maskAlphaTest) maskProgram_->setUniform("u_alphaThreshold", alphaThreshold);
    if (t.stencilBits > 0) {
        // The new level's bit: the third level has size 3 and gets 1 << 2 = 4. The write mask
        // limits the clear to this bit, so the enclosing levels keep their masks.
        const GLuint bit = 1u << (t.stencil.size() - 1);
        glStencilMask(bit);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    applyStencil();
}

void Renderer::endStencilMask() {
    // The mask's geometry has to be drawn while the stencil still writes; after the switch it
    // would show up as content.
    flush();
    assert(target().maskPhase && "Renderer::endStencilMask without beginStencilMask");
    target().maskPhase = false;
    target().maskAlphaTest = false;
    applyStencil();
}

void Renderer::popStencilClip() {
    flush();
    Target& t = target();
    assert(!t.stencil.empty() && "Renderer::popStencilClip without a clip");
    // The level's bit stays in the buffer; beginStencilMask() clears it before the level is used
    // again. Ending the mask phase as well lets a clip be dropped halfway through its mask.
    t.stencil.pop_back();
    t.maskPhase = false;
    t.maskAlphaTest = false;
    applyStencil();
}

void Renderer::applyStencil() {
    const Target& t = target();
    if (t.stencil.empty() || t.stencilBits == 0) {
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        // Without stencil bits a mask has nowhere to go, and must not show as colour either.
        const GLboolean write = t.maskPhase ? GL_FALSE : GL_TRUE;
        glColorMask(write, write, write, write);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    const auto levels = static_cast<GLuint>(t.stencil.size());
    if (t.maskPhase) {
        const GLuint bit = 1u << (levels - 1);
        // Every mask fragment fails the test, and failing writes the level's bit: no colour is drawn.
        glStencilMask(bit);
        // The reference is the bit itself, because GL_REPLACE writes the reference value through
        // the write mask.
        glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
        glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
        return;
    }
    // With three levels of which the middle one is inverted, ref is binary 101 and the compare
    // mask 111: content passes where bits 0 and 2 are set and bit 1 is clear.
    GLuint ref = 0;
    for (GLuint i = 0; i < levels; ++i)
        if (!t.stencil[i].inverted) ref |= 1u << i;
    // Content must not alter the masks it is tested against. The clear functions have to open this
    // mask again before they touch the stencil.
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(ref), (1u << levels) - 1u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// Takes (x, y) from the bottom-left and returns an image of the requested size even when the area
// reaches past the target; just the overlapping part is read and copied.
Image Renderer::readPixels(int x, int y, int width, int height) {
    flush();
    Image image(width, height);
    if (image.empty()) return image;
    const Target& t = target();
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, t.pixelsWide), y1 = std::min(y + height, t.pixelsHigh);
    if (x1 <= x0 || y1 <= y0) return image;
    std::vector<uint8_t> rows(static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0) * 4);
    // Rows have to arrive without padding, because the copy below steps by exactly rowBytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows run bottom-up; the image's run top-down.
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * 4;
    for (int row = y0; row < y1; ++row) {
        // With y = 10 and height = 4, GL row 10 lands in image row 3 and row 13 in image row 0.
        // The column is shifted by x0 - x, which is above 0 when the area starts left of the
        // target.
        const int imageRow = (y + height - 1) - row;
        std::copy_n(rows.data() + static_cast<size_t>(row - y0) * rowBytes, rowBytes,
                    image.data() + (static_cast<size_t>(imageRow) * static_cast<size_t>(width) +
                                    static_cast<size_t>(x0 - x)) * 4);
    }
    return image;
}

// --- Render targets ----------------------------------------------------------------------------------

void Renderer::pushRenderTarget(GLuint framebuffer, int pixelsWide, int pixelsHigh, Size world, int stencilBits) {
    assert(pixelsWide > 0 && pixelsHigh > 0 && !world.empty() && "Renderer: empty render target");
    // Must come before the push: flush() takes projection, clip and bounds from the top of the
    // stack, and the pending batch belongs to the target below.
    flush();
    Target t;
    t.framebuffer = framebuffer;
    t.pixelsWide = pixelsWide;
    t.pixelsHigh = pixelsHigh;
    t.world = world;
    t.viewport = {0, 0, pixelsWide, pixelsHigh};
    t.stencilBits = std::min(stencilBits, stencilBitsLimit_);
    // The new entry starts with no scissors or stencil clips, so those of the target below do not
    // affect it and apply again after the pop.
    targets_.push_back(t);
    applyTarget();
}

// Applies to the screen and to targets pushed later; one that is already pushed keeps the count it
// was given.
void Renderer::setStencilBitsLimit(int bits) {
    flush();
    stencilBitsLimit_ = std::max(0, bits);
    targets_.front().stencilBits = std::min(screenStencilBits_, stencilBitsLimit_);
    if (targets_.size() == 1) applyTarget();
}

void Renderer::popRenderTarget() {
    assert(targets_.size() > 1 && "Renderer::popRenderTarget without a push");
    // The batch must be drawn before its target leaves the stack. The drawn bounds go with the
    // entry, so read getDrawnBounds() before popping.
    flush();
    targets_.pop_back();
    applyTarget();
}

void Renderer::restoreState() {
    flush();
    // Makes the next batch set its blend mode even if it equals the cached one, as GL may no
    // longer be in that state.
    blendKnown_ = false;
    applyTarget();
}

// Sets up GL for the top entry. The scissor is computed from that entry's viewport, so whatever
// changes the viewport of the current target has to come through here.
void Renderer::applyTarget() {
    const Target& t = target();
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(t.viewport.x, t.viewport.y, t.viewport.width, t.viewport.height);
    applyScissor();
    applyStencil();
}

}  // namespace engine
