#include "KORVO/KORVO_MaskedPaintNode.h"

#include <algorithm>
#include <cmath>

#include "KORVO/KORVO_FloodFill.h"
#include "KORVO/KORVO_PaintNode.h"
#include "engine/actions/CallFunc.h"
#include "engine/clipping/ClippingNode.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/TextureCache.h"

using namespace engine;

namespace {

constexpr Color4B kOpaqueBlack{0, 0, 0, 255};
constexpr Color4B kTransparent{0, 0, 0, 0};
constexpr Color4F kClear{0.f, 0.f, 0.f, 0.f};
// The pixel whose region is the area around the figure: column 1 of the bottom row.
constexpr Vec2 kOuterSeed{1.f, 1.f};

}  // namespace

bool KORVO_MaskedPaintNode::deviceIsStencilCapable() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer) renderer = Renderer::getActive();
    if (!renderer) return false;
    return renderer->getStencilBits() >= REQUIRED_STENCIL_BITS && renderer->supportsPackedDepthStencil();
}

KORVO_MaskedPaintNode::KORVO_MaskedPaintNode() = default;

KORVO_MaskedPaintNode* KORVO_MaskedPaintNode::create(bool stencilCapable) {
    return initAutoreleased(new KORVO_MaskedPaintNode(), stencilCapable);
}

bool KORVO_MaskedPaintNode::init(bool capable) {
    if (!Node::init()) return false;
    stencilCapable = capable;
    const Size win = Director::getInstance()->getWinSize();
    const int w = static_cast<int>(win.width), h = static_cast<int>(win.height);
    canvas = RenderTexture::create(w, h, stencilCapable);
    if (!canvas) return false;
    canvas->setPosition(static_cast<float>(w) / 2.f, static_cast<float>(h) / 2.f);
    addChild(canvas.get());

    freeStencil = Node::create();
    addChild(freeStencil);

    clipper = ClippingNode::create();
    clipper->setAnchorPoint({0.f, 0.f});
    clipper->setPosition(0.f, 0.f);
    clipper->setAlphaThreshold(CLIPPER_ALPHA_THRESHOLD);

    brush = KORVO_PaintNode::create();
    if (!brush) return false;
    brush->setAnchorPoint({0.f, 0.f});
    brush->setPosition(0.f, 0.f);
    brush->setDisableDispatcher(true);
    clipper->addChild(brush);

    touchListener = EventListenerTouchOneByOne::createFor(this);
    return true;
}

KORVO_MaskedPaintNode::~KORVO_MaskedPaintNode() {
    if (touchListener) getEventDispatcher()->removeEventListener(touchListener.get());
    // The masks leave the cache with the finder; the clipper's stencil may still show one.
    if (clipper && clipper->isRunning()) clipper->onExit();
}

void KORVO_MaskedPaintNode::onEnter() {
    Node::onEnter();
    // The clipper is drawn by the surface, not as a child, but its brush lives with the page.
    if (!clipper->isRunning()) {
        clipper->onEnter();
        clipper->onEnterTransitionDidFinish();
    }
    if (!DisableDispatcher) getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
}

void KORVO_MaskedPaintNode::onExit() {
    if (clipper->isRunning()) {
        clipper->onExitTransitionDidStart();
        clipper->onExit();
    }
    Node::onExit();
}

Sprite* KORVO_MaskedPaintNode::getDrawing() const {
    return static_cast<Sprite*>(getChildByTag(DRAWING_TAG));
}

// --- The drawing -----------------------------------------------------------------------------------------

bool KORVO_MaskedPaintNode::setImageToPaint(const std::string& path) {
    removeChildByTag(DRAWING_TAG);
    floodFill.reset();
    drawingImage.reset();
    outerRegionId = 0;
    Sprite* drawing = Sprite::create(path);
    std::unique_ptr<Image> image = Image::load(FileUtils::getInstance().fullPathForFilename(path));
    if (!drawing || !image) return false;
    drawing->setAnchorPoint({0.f, 0.f});
    drawing->setPosition(ImagePosition);
    drawing->setScale(imageScale);
    addChild(drawing, 0, DRAWING_TAG);

    drawingImage = std::move(image);
    floodFill = std::make_unique<KORVO_FloodFill>();
    floodFill->setup(drawingImage->width(), drawingImage->height(), 4, drawingImage->data());
    if (stencilCapable) boardTextureComputation();
    return true;
}

void KORVO_MaskedPaintNode::boardTextureComputation() {
    if (!floodFill) return;
    // Transparent where the area is: the inverted clipper then paints it and all beyond the drawing.
    if (Sprite* outer = floodFill->startFilling(kOuterSeed, kTransparent, kOpaqueBlack))
        outerRegionId = outer->getTag();
}

void KORVO_MaskedPaintNode::setImagePosition(Vec2 position) {
    ImagePosition = position;
    if (Sprite* drawing = getDrawing()) drawing->setPosition(position);
    clipper->setPosition(position);
}

void KORVO_MaskedPaintNode::setImageScale(float scale) {
    imageScale = scale;
    if (Sprite* drawing = getDrawing()) drawing->setScale(scale);
    clipper->setScale(scale);
    brush->setBrushScale(scale);
}

Vec2 KORVO_MaskedPaintNode::convertPointInRenderTexture(Vec2 point) const {
    if (Sprite* drawing = getDrawing()) return drawing->convertToNodeSpace(point);
    return point;
}

void KORVO_MaskedPaintNode::setPaintModality(enPaintModality modality) {
    clipper->setInverted(false);
    PaintModality = modality;
    if (modality == PaintFree) {
        // An inverted clipper over an empty stencil lets everything through.
        clipper->setInverted(true);
        clipper->setStencil(freeStencil);
    }
}

void KORVO_MaskedPaintNode::setWholeAreaMask(const std::string& path) {
    Sprite* mask = Sprite::create(path);
    if (!mask) return;
    mask->setAnchorPoint({0.f, 0.f});
    wholeAreaMask = mask;
    clipper->setStencil(mask);
    clipper->setPosition(ImagePosition);
}

// --- Touches ---------------------------------------------------------------------------------------------

bool KORVO_MaskedPaintNode::onTouchBegan(Touch* touch, Event* event) {
    const Vec2 p = touch->getLocation();
    Sprite* drawing = getDrawing();
    if (PaintModality == PaintMagic && floodFill && drawing) {
        Sprite* region = nullptr;
        if (drawing->getBoundingBox().containsPoint(convertToNodeSpace(p))) {
            region = floodFill->startFilling(convertPointInRenderTexture(p), kOpaqueBlack, kTransparent);
        } else if (stencilCapable) {
            region = floodFill->startFilling(kOuterSeed, kOpaqueBlack, kTransparent);
        }
        // On a line or a speck nothing comes back, and the stroke keeps the region it had.
        if (region) {
            clipper->setStencil(region);
            clipper->setInverted(outerRegionId != 0 && region->getTag() == outerRegionId);
        }
    } else if (PaintModality == PaintBucket && floodFill && drawing) {
        brush->setEnablePaint(false);
        bucketRegion.reset();
        Sprite* region = floodFill->startFilling(convertPointInRenderTexture(p), brush->getBrushColor(), kTransparent);
        if (region && !(outerRegionId != 0 && region->getTag() == outerRegionId)) {
            region->setPosition(drawing->convertToWorldSpace(region->getPosition()));
            region->setScale(drawing->getScaleX(), drawing->getScaleY());
            bucketRegion = region;
        }
    }
    return brush->onTouchBegan(touch, event);
}

void KORVO_MaskedPaintNode::onTouchMoved(Touch* touch, Event* event) {
    brush->onTouchMoved(touch, event);
}
void KORVO_MaskedPaintNode::onTouchEnded(Touch* touch, Event* event) {
    brush->onTouchEnded(touch, event);
}
void KORVO_MaskedPaintNode::onTouchCancelled(Touch* touch, Event* event) {
    brush->onTouchCancelled(touch, event);
}

// --- The brush, forwarded --------------------------------------------------------------------------------

bool KORVO_MaskedPaintNode::setBrushTexture(const std::string& path) {
    return brush->setBrushTexture(path);
}
void KORVO_MaskedPaintNode::setBrushDimension(float percent) {
    brush->setBrushDimension(percent);
}
void KORVO_MaskedPaintNode::setBrushColor(Color4B color) {
    brush->setBrushColor(color);
}
Color4B KORVO_MaskedPaintNode::getBrushColor() const {
    return brush->getBrushColor();
}
void KORVO_MaskedPaintNode::setBrushRubber(bool on) {
    brush->setBrushRubber(on);
}
void KORVO_MaskedPaintNode::setBrushModality(int modality) {
    brush->setBrushModality(static_cast<KORVO_Brush_Modality>(modality));
}
void KORVO_MaskedPaintNode::setBrushPredefinedType(int type) {
    brush->setBrushPredefinedType(type);
}
void KORVO_MaskedPaintNode::setEnablePaint(bool on) {
    brush->setEnablePaint(on);
}
void KORVO_MaskedPaintNode::setEnable3DTouch(bool on) {
    brush->setEnable3DTouch(on);
}

// --- The canvas ------------------------------------------------------------------------------------------

void KORVO_MaskedPaintNode::draw(Renderer& renderer, const AffineTransform&, uint32_t) {
    if (!canvas) return;
    // A frame with no new points and no region to fill would change nothing in the canvas, yet its
    // pass (the mask into the stencil, the stencil cleared) costs as much as a full-window picture:
    // skip it, but let the brush see the frame go by, since its next move waits for a drawn frame.
    const bool onlyTheBrush = clipper->getChildrenCount() == 1 && brush->isVisible();
    if (onlyTheBrush && brush->getPointCount() == 0 && !bucketRegion) {
        brush->draw(renderer, AffineTransform::identity(), 0);
        return;
    }
    // Canvas coordinates are window coordinates: the clipper and the bucket region draw in them.
    canvas->begin();
    // Strokes alone change the canvas only under their points, so the pass (the mask, the points)
    // runs under a scissor of them. The mask's stencil left there needs no clearing: every stencil
    // clip clears its own bit before use, and the clear of the whole stencil would cost a window.
    const std::optional<Rect> strokes = onlyTheBrush && !bucketRegion ? strokesArea() : std::nullopt;
    if (strokes) renderer.pushScissor(*strokes);
    clipper->visit(renderer, AffineTransform::identity(), FLAGS_TRANSFORM_DIRTY);
    if (strokes)
        renderer.popScissor();
    else
        canvas->clearStencil(0);
    if (bucketRegion) bucketRegion->visit(renderer, AffineTransform::identity(), FLAGS_TRANSFORM_DIRTY);
    canvas->end();
}

std::optional<Rect> KORVO_MaskedPaintNode::strokesArea() const {
    const int count = brush->getPointCount();
    if (count == 0) return std::nullopt;
    const AffineTransform toCanvas = clipper->getNodeToParentTransform() * brush->getNodeToParentTransform();
    // Points are squares of the brush's size in pixels, which are canvas points.
    const float half = brush->getPointSize() * 0.5f + 1.f;
    Vec2 low = toCanvas.apply(brush->getPoints()[0]), high = low;
    for (int i = 1; i < count; ++i) {
        const Vec2 p = toCanvas.apply(brush->getPoints()[i]);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return Rect{low.x - half, low.y - half, high.x - low.x + 2.f * half, high.y - low.y + 2.f * half};
}

void KORVO_MaskedPaintNode::clearPaint() {
    if (canvas) canvas->clear(kClear);
}

std::string KORVO_MaskedPaintNode::canvasPath() const {
    return FileUtils::getInstance().getWritablePath() + CANVAS_FILE;
}

bool KORVO_MaskedPaintNode::saveRenderTexture() {
    if (!canvas) return false;
    const std::string path = canvasPath();
    TextureCache::getInstance().removeTextureForKey(path);
    if (canvas->saveToFile(path)) {
        canvas->clear(kClear);
        return true;
    }
    // Keep the paint on the canvas, and let no older picture come back over it.
    FileUtils& files = FileUtils::getInstance();
    if (files.isFileExist(path)) files.removeFile(path);
    return false;
}

void KORVO_MaskedPaintNode::loadRenderTexture() {
    runAction(CallFunc::create([this] { actionLoadRenderTexture(); }));
}

void KORVO_MaskedPaintNode::actionLoadRenderTexture() {
    const std::string path = canvasPath();
    Renderer* renderer = Renderer::getActive();
    if (!canvas || !renderer || !FileUtils::getInstance().isFileExist(path)) return;
    Sprite* picture = Sprite::create(path);
    if (!picture) return;
    const Size win = canvas->getContentSize();
    picture->setPosition(win.width / 2.f, win.height / 2.f);
    canvas->beginWithClear(kClear);
    picture->visit(*renderer, AffineTransform::identity(), FLAGS_TRANSFORM_DIRTY);
    canvas->end();
    renderer->flush();
    // A window-sized picture: the canvas holds it now, the cache need not.
    TextureCache::getInstance().removeTextureForKey(path);
}

std::unique_ptr<Image> KORVO_MaskedPaintNode::renderPicture(Node* under, Size size) {
    RenderTexture* grab = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    Renderer* renderer = Renderer::getActive();
    if (!grab || !renderer) return nullptr;
    grab->setPosition(size.width / 2.f, size.height / 2.f);
    const auto parentTransform = [](Node* node) {
        return node->getParent() ? node->getParent()->getNodeToWorldTransform() : AffineTransform::identity();
    };
    grab->begin();
    if (under) under->visit(*renderer, parentTransform(under), FLAGS_TRANSFORM_DIRTY);
    visit(*renderer, parentTransform(this), FLAGS_TRANSFORM_DIRTY);
    grab->end();
    return grab->newImage();
}

void KORVO_MaskedPaintNode::renderScreenshot(const Image& image) {
    Renderer* renderer = Renderer::getActive();
    if (!canvas || !renderer || image.empty()) return;
    Texture2D* texture = Texture2D::create(image);
    if (!texture) return;
    Sprite* picture = Sprite::createWithTexture(texture);
    picture->setAnchorPoint({0.f, 0.f});
    canvas->beginWithClear(kClear);
    picture->visit(*renderer, AffineTransform::identity(), FLAGS_TRANSFORM_DIRTY);
    canvas->end();
}
