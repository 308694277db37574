#pragma once
// The engine's renderer: nodes hand it vertices in world coordinates (points, origin bottom-left,
// y up) and it batches them. Consecutive quads and triangles with the same texture, program and
// blend factors go to the GPU in one draw call; anything that changes GL state in between (a
// scissor, a stencil clip, a render target, points, a uniform of the batch's program) sends the
// batch out first, so drawing order is always submission order.
//
// It owns the built-in programs, the scissor and stencil-clip stacks (kept per render target) and
// counts draw calls per frame for tests and benchmarks. It needs a current GL context for its whole
// life; the most recently made renderer is the active one (getActive()), which programs tell when
// a uniform is about to change. Misuse (unbalanced push/pop, more nested stencil clips than the
// target has stencil bits) is a programmer error and asserts.
#include <GLES2/gl2.h>

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/GLObject.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Colours are premultiplied by alpha; (u, v) = (0, 0) is the top-left of a picture texture.
struct Vertex {
    float x = 0.f, y = 0.f;
    Color4B color;
    float u = 0.f, v = 0.f;
};

struct PointVertex {
    float x = 0.f, y = 0.f;
    Color4B color;
    float size = 1.f;  // diameter in points: gl_PointSize is this times the target's pixels per point
};

enum class BuiltinProgram {
    TextureColor,           // texture * vertex colour: sprites, labels, particles
    Color,                  // vertex colour only
    TextureColorAlphaTest,  // discards fragments with alpha <= u_alphaThreshold: stencil masks
    PointSprite,            // points textured through gl_PointCoord, size from a_pointSize
    PointDisc,              // round untextured points with a soft edge
    Count
};

// A rectangle of pixels from the bottom-left corner of a framebuffer.
struct PixelRect {
    int x = 0, y = 0;
    int width = 1, height = 1;
    bool operator==(const PixelRect&) const = default;
};

struct RenderStats {
    uint32_t drawCalls = 0;
    uint32_t vertices = 0;
    uint32_t batchBreaks = 0;  // batches sent out early by a change of texture, program, blend or state
    // Pixels of the targets that triangles and points covered, inside the scissor, each time they
    // were covered: the rasteriser's work. The blended ones also read the target.
    double filledPixels = 0.0;
    double blendedPixels = 0.0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer* getActive();

    // The default framebuffer: `pixelsWide` x `pixelsHigh` pixels showing world coordinates
    // (0, 0)-(worldSize), scaled uniformly to fit and centred (fitWorld); the bars left over are
    // cleared to the bar colour with every clear of the screen and nothing is drawn on them.
    // Scissor rectangles stay in world coordinates. Takes effect at once when no render target is pushed.
    void setScreenTarget(int pixelsWide, int pixelsHigh, Size worldSize);
    Size getScreenWorldSize() const { return targets_.front().world; }
    int getScreenPixelsWide() const { return targets_.front().pixelsWide; }
    int getScreenPixelsHigh() const { return targets_.front().pixelsHigh; }
    // Where the world shows on the screen, in its pixels.
    PixelRect getScreenViewport() const { return targets_.front().viewport; }
    void setBarColor(Color4F color) { barColor_ = color; }
    Color4F getBarColor() const { return barColor_; }
    // The largest rectangle of `world`'s proportions inside `pixelsWide` x `pixelsHigh`, centred (an
    // odd pixel left over goes to the right or top bar). A world of the pixels' own proportions
    // fills them exactly.
    static PixelRect fitWorld(Size world, int pixelsWide, int pixelsHigh);

    // A frame: statistics start from zero at begin and are kept as the last frame's at end.
    void beginFrame();
    void endFrame();
    // Clears colour and stencil (and depth, if any) of the current target, whatever the scissor.
    void clear(Color4F color);
    void clearColor(Color4F color);
    void clearStencil(int value);

    // Four vertices per quad: bottom-left, bottom-right, top-left, top-right.
    // A null texture draws with a 1x1 white texture; a null program uses TextureColor.
    // A blend of (ONE, ZERO) draws with blending off.
    void drawQuads(Texture2D* texture, ShaderProgram* program, BlendFunc blend, const Vertex* vertices,
                   size_t quadCount);
    // Reserves room for `quadCount` quads in the current batch and returns where to write them
    // (valid until the next renderer call); saves a copy for nodes with many quads.
    Vertex* appendQuads(Texture2D* texture, ShaderProgram* program, BlendFunc blend, size_t quadCount);
    void drawTriangles(Texture2D* texture, ShaderProgram* program, BlendFunc blend, const Vertex* vertices,
                       size_t vertexCount, const uint16_t* indices, size_t indexCount);
    // Points batch only with points. A null program uses PointSprite (PointDisc without texture).
    // A program that sets gl_PointSize from its own uniforms works in pixels.
    void drawPoints(Texture2D* texture, ShaderProgram* program, BlendFunc blend, const PointVertex* points,
                    size_t count);
    // Sends the pending batch to the GPU.
    void flush();
    // Sets the current target's framebuffer, viewport, scissor, stencil and blend again, after code
    // outside the renderer changed GL state.
    void restoreState();
    // Sends the pending batch out if it draws with `program` (before one of its uniforms changes).
    void flushIfUsing(const ShaderProgram* program);

    ShaderProgram* getBuiltinProgram(BuiltinProgram which) const;
    Texture2D* getWhiteTexture() const { return white_.get(); }

    // Scissor rectangles in world coordinates of the current target; each push intersects with the
    // one below it.
    void pushScissor(const Rect& worldRect);
    void popScissor();
    bool isScissorActive() const { return !target().scissors.empty(); }
    Rect getScissorRect() const;

    // Stencil clipping, nestable up to the target's stencil bits:
    //   beginStencilMask(...)  later draws write the mask only (no colour); with alphaThreshold < 1
    //                          fragments whose alpha is at or below it stay out of the mask
    //   endStencilMask()       later draws show only inside the mask (outside it when inverted)
    //                          and inside every enclosing clip
    //   popStencilClip()       back to the enclosing clip
    // On a target without stencil bits clips are ignored (everything shows; masks draw nothing), with
    // one log line per framebuffer.
    void beginStencilMask(bool inverted, float alphaThreshold);
    void endStencilMask();
    void popStencilClip();
    int getStencilDepth() const { return static_cast<int>(target().stencil.size()); }
    int getStencilBits() const { return target().stencilBits; }
    // Caps the stencil bits of the screen and of every render target pushed from now on (a context
    // may give more than was asked for); a limit of 0 turns stencil clipping off everywhere.
    void setStencilBitsLimit(int bits);
    int getStencilBitsLimit() const { return stencilBitsLimit_; }
    // Whether render textures can have a packed 24/8 depth-stencil buffer (GL_OES_packed_depth_stencil);
    // without it they get an 8-bit stencil buffer alone.
    bool supportsPackedDepthStencil() const { return packedDepthStencil_; }

    // Render targets: `world` is the area of world coordinates the target's pixels show.
    void pushRenderTarget(GLuint framebuffer, int pixelsWide, int pixelsHigh, Size world, int stencilBits);
    void popRenderTarget();
    bool isDrawingToRenderTarget() const { return targets_.size() > 1; }
    // Where colour may have been drawn on the current target since it was last cleared to
    // transparent black, in its world coordinates, as far as this renderer saw (none: nothing). A
    // clear to any other colour covers the whole target. Render textures carry it between their
    // begin and end.
    std::optional<Rect> getDrawnBounds();
    void setDrawnBounds(std::optional<Rect> bounds) { target().drawn = bounds; }
    GLuint getCurrentFramebuffer() const { return target().framebuffer; }

    // Pixels of the current target (x, y from its bottom-left corner, in pixels) after sending the
    // pending batch: rows top first, values as stored (premultiplied). Parts outside read as zero.
    Image readPixels(int x, int y, int width, int height);

    const RenderStats& getFrameStats() const { return frame_; }
    const RenderStats& getLastFrameStats() const { return lastFrame_; }

private:
    struct StencilLevel {
        bool inverted = false;
    };
    struct Target {
        GLuint framebuffer = 0;
        int pixelsWide = 1, pixelsHigh = 1;
        Size world{1.f, 1.f};
        PixelRect viewport;  // where `world` shows; all of the target but on a letterboxed screen
        int stencilBits = 0;
        std::vector<Rect> scissors;  // world coordinates, already intersected
        std::vector<StencilLevel> stencil;
        bool maskPhase = false;
        bool maskAlphaTest = false;
        std::optional<Rect> drawn;
    };
    enum class Primitive { None, Triangles, Points };
    struct BatchKey {
        Primitive primitive = Primitive::None;
        Texture2D* texture = nullptr;
        ShaderProgram* program = nullptr;
        BlendFunc blend;
        bool operator==(const BatchKey&) const = default;
    };

    Target& target() { return targets_.back(); }
    const Target& target() const { return targets_.back(); }
    void applyTarget();
    void applyScissor();
    bool isLetterboxed() const;
    void clearBars();
    void applyStencil();
    void applyBlend(BlendFunc blend);
    void uploadVertices(const void* data, size_t bytes);
    void countFill();
    void noteClear(Color4F color);
    std::array<float, 16> projection() const;
    ShaderProgram* resolveProgram(ShaderProgram* program, Primitive primitive, bool textured) const;
    void prepareBatch(Primitive primitive, Texture2D* texture, ShaderProgram* program, BlendFunc blend,
                      size_t vertexCount);

    std::array<RefPtr<ShaderProgram>, static_cast<size_t>(BuiltinProgram::Count)> builtins_;
    RefPtr<Texture2D> white_;
    RefPtr<ShaderProgram> maskProgram_;
    GLBuffer vertexBuffer_;
    GLBuffer indexBuffer_;
    size_t vertexCapacity_ = 0;
    size_t indexCapacity_ = 0;

    std::vector<Target> targets_;  // front: the screen

    BatchKey batchKey_;
    RefPtr<Texture2D> batchTexture_;  // keeps the batch's texture alive until it is sent
    RefPtr<ShaderProgram> batchProgram_;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<PointVertex> points_;
    bool flushing_ = false;

    Color4F barColor_{0.f, 0.f, 0.f, 1.f};
    bool blendKnown_ = false;
    BlendFunc currentBlend_;
    RenderStats frame_;
    RenderStats lastFrame_;
    Renderer* previousActive_ = nullptr;
    bool packedDepthStencil_ = false;
    int screenStencilBits_ = 0;  // what the context gave
    int stencilBitsLimit_ = 32;
    std::unordered_set<GLuint> warnedNoStencil_;
};

}  // namespace engine
