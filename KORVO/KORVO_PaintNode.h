#pragma once
// KORVO_PaintNode: the brush of the paint surface. Touch movement becomes a row of points in the
// node's space, drawn as textured, coloured point sprites with the brush's own shader. The node
// draws only the points laid since the last frame and then forgets them: the strokes last because
// the masked paint surface draws the brush into its canvas every frame.
//
// Point size (pixels) = brush dimension (percent of the brush picture's height) / 100 x that
// height; every dimension set is multiplied by BrushScale first. Rubber mode blends every point as
// (ZERO, ONE_MINUS_SRC_ALPHA), erasing the target under the brush's alpha; a new brush picture
// ends it.
//
// Touches: ids 0 to 9 paint (any other finger is refused); each finger keeps its own last point,
// but a move is drawn only once a frame has been drawn since the last drawn move, so fast moves
// between two frames join into one segment from the last drawn point (no gap). A touch that never
// moved leaves one stamp where it ended (a tap is a dot).
// Errors: a brush picture that cannot be loaded leaves the brush as it was (setBrushTexture false).
#include <array>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

enum KORVO_Brush_Modality { BrushContinuous = 0, BrushSpaced = 1, BrushSingle = 2 };
enum KORVO_Brush_Type { BrushType0 = 0, BrushType1 = 1, BrushType2 = 2 };

// The brush shader's two stages, built once for each brush.
extern const char* const KORVO_BRUSH_VERTEX_SHADER;
extern const char* const KORVO_BRUSH_FRAGMENT_SHADER;

class KORVO_PaintNode : public engine::Node {
public:
    static constexpr int MAX_TOUCHES = 10;
    static constexpr int INITIAL_POINT_CAPACITY = 64;
    static constexpr float DEFAULT_DIMENSION = 50.f;
    static constexpr const char* DEFAULT_BRUSH = "Brush_1.png";

    static KORVO_PaintNode* create();
    bool init() override;
    ~KORVO_PaintNode() override;

    virtual KORVO_Brush_Modality getBrushModality() const { return BrushModality; }
    virtual void setBrushModality(KORVO_Brush_Modality value) { BrushModality = value; }
    virtual bool getDisableDispatcher() const { return DisableDispatcher; }
    virtual void setDisableDispatcher(bool value) { DisableDispatcher = value; }
    virtual bool getEnablePaint() const { return EnablePaint; }
    virtual void setEnablePaint(bool value) { EnablePaint = value; }
    virtual float getBrushScale() const { return BrushScale; }
    virtual void setBrushScale(float value) { BrushScale = value; }
    virtual bool getNotPassThrough() const { return NotPassThrough; }
    virtual void setNotPassThrough(bool value);
    virtual int getPixelStep() const { return PixelStep; }
    virtual void setPixelStep(int value) { PixelStep = value; }
    virtual bool getEnable3DTouch() const { return Enable3DTouch; }
    virtual void setEnable3DTouch(bool value) { Enable3DTouch = value; }

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    engine::Texture2D* getTexture() const { return Texture.get(); }
    void setTexture(engine::Texture2D* texture);
    bool setBrushTexture(const std::string& path);
    void setBrushDimension(float percent);
    float getBrushDimension() const { return brushDimension; }
    void setBrushColor(engine::Color4B color);
    engine::Color4B getBrushColor() const { return brushColor; }
    void setBrushRubber(bool on);
    bool isRubber() const { return blend.src == GL_ZERO; }
    // Presets 0, 1 and 2 (picture, point step, random rotation); other values change nothing.
    void setBrushPredefinedType(int type);
    bool getRandomRotation() const { return randomRotation; }
    engine::BlendFunc getBlend() const { return blend; }
    float getPointSize() const { return pointSize; }

    // Lays the points from `from` towards `to` (node space) after those already waiting; `to` itself
    // starts the next segment.
    void createLine(engine::Vec2 from, engine::Vec2 to);
    // Sends the rotation of the brush picture (degrees) to the shader.
    void rotateBrushTexture(float degrees);
    bool loadShaderVertex();
    // A touch's window location in the node's space.
    engine::Vec2 convert(engine::Vec2 windowPoint) const;

    // The points waiting for the next frame.
    const engine::Vec2* getPoints() const { return points.data(); }
    int getPointCount() const { return pointCount; }
    int getPointCapacity() const { return static_cast<int>(points.size()); }
    float getSpacingAccumulator() const { return spacingAccumulator; }
    float getLastRotation() const { return lastRotation; }
    engine::ShaderProgram* getProgram() const { return program.get(); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform, uint32_t flags) override;
    std::string getDescription() const override { return "KORVO_PaintNode"; }

protected:
    KORVO_PaintNode() = default;

private:
    void updatePointSize();

    engine::RefPtr<engine::Texture2D> Texture;
    engine::RefPtr<engine::ShaderProgram> program;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    std::vector<engine::Vec2> points;  // its size is the buffer's capacity
    int pointCount = 0;
    float brushDimension = DEFAULT_DIMENSION;
    float pointSize = 0.f;
    engine::Color4B brushColor{255, 0, 0, 255};
    bool dirty = true;
    bool touching = false;
    std::array<engine::Vec2, MAX_TOUCHES> lastPoints{};
    bool drawnSinceMove = false;
    bool randomRotation = false;
    float lastRotation = 0.f;
    KORVO_Brush_Modality BrushModality = BrushContinuous;
    bool DisableDispatcher = false;
    bool EnablePaint = true;
    float BrushScale = 1.f;
    bool NotPassThrough = true;
    int PixelStep = 4;
    bool Enable3DTouch = true;
    engine::BlendFunc blend = engine::BlendFunc::alphaPremultiplied();
    float spacingAccumulator = 0.f;
    std::vector<engine::PointVertex> vertices;  // the frame's points in world coordinates, reused
};
