#pragma once
// KORVO_MaskedPaintNode: the colouring surface. A window-sized canvas (a render texture centred on
// the window, so canvas coordinates are window coordinates) keeps the paint; the black-outlined
// line drawing (tag 100) lies on top of it. Every frame the surface draws its brush, through a
// stencil clipper, into the canvas, so only the points laid since the last frame are drawn.
//
// Modalities: magic (the brush stays inside the drawing's region where the stroke began), bucket
// (the tapped region is filled at once with the brush colour) and free. In magic modality a touch
// on a line (or a one-pixel speck) keeps the stencil it had; right after free nothing paints
// until a region is chosen. The area around the figure (the region found from the pixel (1, 1)
// when the drawing is set) paints inverted: everything but the closed shapes, also beyond the
// drawing's edges. Stencil clipping needs a canvas with a stencil buffer (`stencilCapable`);
// without one the surface paints freely.
//
// Keeping the canvas across the background: saveRenderTexture writes "DrawingTexture.png" in the
// writable folder and clears the canvas only when the file was written; a failed write keeps the
// paint and removes an older file, so that an old painting never comes back over the current one.
// loadRenderTexture draws the file back at the next frame (a missing file changes nothing).
//
// The surface owns its touch listener (not swallowing, scene-graph order) and hands every touch to
// the brush. Errors: create() returns null when the canvas or the brush cannot be made;
// setImageToPaint returns false (and keeps nothing of the old drawing) when the picture is
// missing or does not decode.
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {
class ClippingNode;
class Event;
class EventListenerTouchOneByOne;
class Image;
class RenderTexture;
class Sprite;
class Touch;
}  // namespace engine
class KORVO_FloodFill;
class KORVO_PaintNode;

enum enPaintModality { PaintMagic = 0, PaintBucket = 1, PaintFree = 2 };

class KORVO_MaskedPaintNode : public engine::Node {
public:
    static constexpr int DRAWING_TAG = 100;
    static constexpr const char* CANVAS_FILE = "DrawingTexture.png";
    static constexpr float CLIPPER_ALPHA_THRESHOLD = 0.05f;
    static constexpr int REQUIRED_STENCIL_BITS = 8;

    // Whether this device can give the canvas what magic painting needs: a screen with at least 8
    // stencil bits and render textures with packed depth-stencil buffers.
    static bool deviceIsStencilCapable();

    static KORVO_MaskedPaintNode* create(bool stencilCapable);
    bool init(bool stencilCapable);
    ~KORVO_MaskedPaintNode() override;

    virtual bool getDisableDispatcher() const { return DisableDispatcher; }
    virtual void setDisableDispatcher(bool value) { DisableDispatcher = value; }
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    bool setImageToPaint(const std::string& path);
    void setImagePosition(engine::Vec2 position);
    engine::Vec2 getImagePosition() const { return ImagePosition; }
    void setImageScale(float scale);
    void setPaintModality(enPaintModality modality);
    enPaintModality getPaintModality() const { return PaintModality; }
    void clearPaint();
    // True when the canvas reached the file (and was cleared).
    bool saveRenderTexture();
    void loadRenderTexture();
    void actionLoadRenderTexture();
    engine::RenderTexture* getRenderTexture() const { return canvas.get(); }
    // A window point in the drawing's own pixels (origin at its bottom-left).
    engine::Vec2 convertPointInRenderTexture(engine::Vec2 point) const;

    bool setBrushTexture(const std::string& path);
    void setBrushDimension(float percent);
    void setBrushColor(engine::Color4B color);
    engine::Color4B getBrushColor() const;
    void setBrushRubber(bool on);
    void setBrushModality(int modality);
    void setBrushPredefinedType(int type);
    void setEnablePaint(bool on);
    void setEnable3DTouch(bool on);

    // A picture of `under` (may be null) and the surface over it, canvas and drawing, as they show on
    // screen: `size` points from the world's origin, rows from the top. Null when it cannot be made.
    std::unique_ptr<engine::Image> renderPicture(engine::Node* under, engine::Size size);
    // Clears the canvas and draws `image` into it, its bottom-left corner at (0, 0).
    void renderScreenshot(const engine::Image& image);
    void setWholeAreaMask(const std::string& path);
    // Finds the area around the figure, as setting the drawing does.
    void boardTextureComputation();
    void saveScreen() {}

    // --- Read-outs --------------------------------------------------------------------------------------
    bool isStencilCapable() const { return stencilCapable; }
    KORVO_PaintNode* getBrush() const { return brush; }
    engine::ClippingNode* getClipper() const { return clipper.get(); }
    engine::Node* getFreeStencil() const { return freeStencil; }
    engine::Sprite* getDrawing() const;
    engine::Sprite* getBucketRegion() const { return bucketRegion.get(); }
    KORVO_FloodFill* getFloodFill() const { return floodFill.get(); }
    // The id of the area around the figure; 0 when there is none (no stencil, or a line at (1, 1)).
    int getOuterRegionId() const { return outerRegionId; }

    void onEnter() override;
    void onExit() override;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform, uint32_t flags) override;
    std::string getDescription() const override { return "KORVO_MaskedPaintNode"; }

protected:
    KORVO_MaskedPaintNode();

private:
    // Where this frame's brush points land on the canvas, a pixel wider all round.
    std::optional<engine::Rect> strokesArea() const;
    std::string canvasPath() const;

    bool stencilCapable = false;
    std::unique_ptr<KORVO_FloodFill> floodFill;
    KORVO_PaintNode* brush = nullptr;  // a child of the clipper
    engine::RefPtr<engine::ClippingNode> clipper;
    engine::RefPtr<engine::Sprite> wholeAreaMask;
    engine::RefPtr<engine::RenderTexture> canvas;  // also a child
    engine::Node* freeStencil = nullptr;           // a child
    enPaintModality PaintModality = PaintMagic;
    std::unique_ptr<engine::Image> drawingImage;
    engine::RefPtr<engine::Sprite> bucketRegion;
    engine::Vec2 ImagePosition;
    float imageScale = 1.f;
    int outerRegionId = 0;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    bool DisableDispatcher = false;
};
