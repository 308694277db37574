/*
 * Turns touches into brush stamps: touch handlers convert locations to node space and createLine
 * queues points, which draw maps to world coordinates, hands to the renderer as one batch and
 * forgets. The brush setters only record state and raise a dirty flag, and draw uploads size and
 * colour when it finds the flag set. Moves and frames take turns through drawnSinceMove: a drawn
 * move clears it and draw sets it again. init has to succeed before points can be laid, since
 * createLine ignores an empty buffer.
 */
#include "KORVO/KORVO_PaintNode.h"

#include <cmath>
#include <numbers>

#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/sprite/TextureCache.h"

using namespace engine;

const char* const KORVO_BRUSH_VERTEX_SHADER = R"(
attribute vec2 a_position;
uniform mat4 u_projection;
uniform float u_pointSize;
uniform vec4 u_fragmentColor;
varying lowp vec4 v_fragmentColor;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_fragmentColor;
})";

// The rotation turns the sampling coordinate about the picture's centre, so 0.5 is taken off
// before and put back after; without that the picture would swing round its corner.
const char* const KORVO_BRUSH_FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform mat4 u_rotation;
varying lowp vec4 v_fragmentColor;
void main() {
    vec2 coord = (u_rotation * vec4(gl_PointCoord - vec2(0.5), 0.0, 1.0)).xy + vec2(0.5);
    gl_FragColor = v_fragmentColor * texture2D(u_texture, coord);
})";

namespace {

struct BrushPreset {
    const char* picture;
    int pixelStep;
    bool randomRotation;
};
constexpr BrushPreset kPresets[] = {
    {"Brush_1.png", 4, false},
    {"Brush_2.png", 12, true},
    {"Brush_3.png", 4, false},
};

}  // namespace

KORVO_PaintNode* KORVO_PaintNode::create() {
    return initAutoreleased(new KORVO_PaintNode());
}

bool KORVO_PaintNode::init() {
    if (!Node::init()) return false;
    setBrushTexture(DEFAULT_BRUSH);
    brushDimension = BrushScale * DEFAULT_DIMENSION;
    updatePointSize();
    if (!loadShaderVertex()) return false;
    points.assign(INITIAL_POINT_CAPACITY, Vec2{});
    touchListener = EventListenerTouchOneByOne::createFor(this);
    return true;
}

KORVO_PaintNode::~KORVO_PaintNode() {
    if (touchListener) getEventDispatcher()->removeEventListener(touchListener.get());
}

// The rotation is sent at once because draw sends an angle only when it differs from lastRotation:
// a brush that stays at 0 would otherwise keep the all-zero matrix a new program starts with. The
// dirty flag makes the next draw send size and colour too.
bool KORVO_PaintNode::loadShaderVertex() {
    ShaderProgram* built = ShaderProgram::create(KORVO_BRUSH_VERTEX_SHADER, KORVO_BRUSH_FRAGMENT_SHADER, "brush");
    if (!built) return false;
    program = built;
    dirty = true;
    rotateBrushTexture(0.f);
    return true;
}

void KORVO_PaintNode::setNotPassThrough(bool value) {
    NotPassThrough = value;
    if (touchListener) touchListener->setSwallowTouches(value);
}

// DisableDispatcher is read only here, so changing it while the node is on screen has no effect
// until the next entry.
void KORVO_PaintNode::onEnter() {
    Node::onEnter();
    if (!DisableDispatcher && touchListener) {
        touchListener->setSwallowTouches(NotPassThrough);
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    }
}

// Points still waiting are dropped, so a node shown again does not start by drawing the end of an
// old stroke.
void KORVO_PaintNode::onExit() {
    Node::onExit();
    touching = false;
    pointCount = 0;
}

void KORVO_PaintNode::update(float) {}

// --- The brush -------------------------------------------------------------------------------------------

void KORVO_PaintNode::setTexture(Texture2D* texture) {
    Texture = texture;
    updatePointSize();
    dirty = true;
}

bool KORVO_PaintNode::setBrushTexture(const std::string& path) {
    Texture2D* texture = TextureCache::getInstance().addImage(path);
    if (!texture) return false;
    // Setting the picture already in use returns before the blend is reset, so rubber mode
    // survives it.
    if (texture == Texture.get()) return true;
    setTexture(texture);
    blend = BlendFunc::alphaPremultiplied();
    return true;
}

// BrushScale is applied at this moment only; a scale changed later counts from the next call.
void KORVO_PaintNode::setBrushDimension(float percent) {
    brushDimension = BrushScale * percent;
    updatePointSize();
    dirty = true;
}

// With a picture 64 pixels high, a dimension of 50 gives 32 pixels; without a picture the size is
// 0.
void KORVO_PaintNode::updatePointSize() {
    const double height = Texture ? Texture->getPixelsHigh() : 0;
    pointSize = static_cast<float>(static_cast<double>(brushDimension) / 100.0 * height);
}

void KORVO_PaintNode::setBrushColor(Color4B color) {
    brushColor = color;
    dirty = true;
}

// Rubber keeps (1 - source alpha) of the target and adds no colour: a stamp alpha of 0.25 leaves
// 75 percent.
void KORVO_PaintNode::setBrushRubber(bool on) {
    blend = on ? BlendFunc{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA} : BlendFunc::alphaPremultiplied();
}

void KORVO_PaintNode::setBrushPredefinedType(int type) {
    if (type < 0 || type >= static_cast<int>(std::size(kPresets))) return;
    const BrushPreset& preset = kPresets[type];
    setBrushTexture(preset.picture);
    PixelStep = preset.pixelStep;
    randomRotation = preset.randomRotation;
    setBrushDimension(DEFAULT_DIMENSION);
}

// The angle becomes negated radians, so 90 degrees gives c = 0 and s = -1.
void KORVO_PaintNode::rotateBrushTexture(float degrees) {
    lastRotation = degrees;
    if (!program) return;
    const double radians = -static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const auto c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
    program->setUniformMatrix4("u_rotation", {c, s, 0.f, 0.f, -s, c, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f});
}

// --- Laying points ---------------------------------------------------------------------------------------

void KORVO_PaintNode::createLine(Vec2 from, Vec2 to) {
    // Appends: two segments in one frame (a move and an end, or two fingers) both reach the canvas.
    if (points.empty()) return;
    const Vec2 delta = to - from;
    // Rounded up to whole units. A length of 10.2 becomes 11, and with a step of 4 that is 2
    // points, at t = 0 and t = 0.5. A zero length still yields one point, which is what makes a
    // tap visible.
    const float length = std::ceil(std::sqrt(delta.x * delta.x + delta.y * delta.y));
    int count = 1;
    switch (BrushModality) {
        case BrushContinuous:
            count = static_cast<int>(std::max(length / static_cast<float>(std::max(PixelStep, 1)), 1.f));
            break;
        case BrushSpaced:
            spacingAccumulator += length;
            // The distance carries over between segments: at point size 40, pieces of 50 and 30
            // reach 80, and one stamp falls at the start of the second.
            if (spacingAccumulator < 2.f * pointSize) return;
            spacingAccumulator = 0.f;
            break;
        default:
            break;
    }
    for (int i = 0; i < count; ++i) {
        // Growing by half keeps the points already queued: 64, then 96, then 144.
        if (pointCount >= static_cast<int>(points.size()))
            points.resize(static_cast<size_t>(static_cast<double>(points.size()) * 1.5));
        const float t = static_cast<float>(i) / static_cast<float>(count);
        points[static_cast<size_t>(pointCount++)] = {from.x + delta.x * t, from.y + delta.y * t};
    }
}

Vec2 KORVO_PaintNode::convert(Vec2 windowPoint) const {
    return convertToNodeSpace(windowPoint);
}

// --- Touches ---------------------------------------------------------------------------------------------

bool KORVO_PaintNode::onTouchBegan(Touch* touch, Event*) {
    const int id = touch->getId();
    if (id < 0 || id >= MAX_TOUCHES || !EnablePaint) return false;
    const Vec2 p = convert(touch->getLocation());
    touching = true;
    lastPoints[static_cast<size_t>(id)] = p;
    // One stamp per touch; returning false declines the touch, so no move or end follows.
    if (BrushModality == BrushSingle) {
        createLine(p, p);
        return false;
    }
    return true;
}

void KORVO_PaintNode::onTouchMoved(Touch* touch, Event*) {
    const int id = touch->getId();
    // A skipped move leaves lastPoints alone, so the next drawn one starts where the last drawn
    // segment stopped.
    if (id < 0 || id >= MAX_TOUCHES || !EnablePaint || !drawnSinceMove) return;
    drawnSinceMove = false;
    const Vec2 q = convert(touch->getLocation());
    createLine(lastPoints[static_cast<size_t>(id)], q);
    touching = false;
    lastPoints[static_cast<size_t>(id)] = q;
}

void KORVO_PaintNode::onTouchEnded(Touch* touch, Event*) {
    const int id = touch->getId();
    // A drawn move has already cleared the flag, so this lays points only when no move was drawn
    // since the touch began.
    if (id < 0 || id >= MAX_TOUCHES || !touching) return;
    touching = false;
    createLine(lastPoints[static_cast<size_t>(id)], convert(touch->getLocation()));
}

// Empties the whole queue, whichever finger laid the points; stamps already drawn are not
// affected.
void KORVO_PaintNode::onTouchCancelled(Touch*, Event*) {
    touching = false;
    pointCount = 0;
}

// --- Drawing ---------------------------------------------------------------------------------------------

void KORVO_PaintNode::draw(Renderer& renderer, const AffineTransform& transform, uint32_t) {
    if (program && dirty) {
        program->setUniform("u_pointSize", pointSize);
        // Premultiplied, as every colour the renderer blends.
        const Color4F c = Color4F::fromBytes(brushColor);
        program->setUniform("u_fragmentColor", Color4F{c.r * c.a, c.g * c.a, c.b * c.a, c.a});
        dirty = false;
    }
    if (program && pointCount > 0) {
        // One angle for the whole frame's stamps (drawn only for frames that have some).
        const float angle = randomRotation ? Random::shared().nextFloat() * 360.f : 0.f;
        if (angle != lastRotation) rotateBrushTexture(angle);
        vertices.resize(static_cast<size_t>(pointCount));
        for (int i = 0; i < pointCount; ++i) {
            // Positions follow the node's transform but pointSize does not, so scaling the node
            // spreads the stamps without enlarging them.
            const Vec2 world = transform.apply(points[static_cast<size_t>(i)]);
            vertices[static_cast<size_t>(i)] = {world.x, world.y, {}, pointSize};
        }
        renderer.drawPoints(Texture.get(), program.get(), blend, vertices.data(), vertices.size());
    }
    pointCount = 0;
    drawnSinceMove = true;
}
