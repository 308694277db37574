/*
 * Drives one skeleton's animation and turns its posed attachments into runs of triangles for the
 * renderer. init() builds the mixes, the skeleton and the state over the same data, and the other
 * methods dereference them, so it has to succeed first. After that, update() writes the pose and
 * draw() reads it without changing it. Textures reach draw() as type-erased pointers held by the
 * atlas pages, put there by the loader that the shared cache is given.
 */
#include "skeleton/SkeletonNode.h"

#include <algorithm>

#include "engine/base/Trace.h"
#include "engine/render/Texture2D.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"

namespace skeleton {

namespace {

// The retain() is paired with the release() in the deleter, so the texture stays alive while any
// copy of the returned pointer exists.
std::shared_ptr<void> loadPageTexture(const AtlasPage& page) {
    engine::Texture2D* texture = engine::Texture2D::createFromFile(page.path);
    if (!texture) return nullptr;
    // Only Nearest turns smoothing off; every other magnification value counts as linear.
    texture->setLinearFilter(page.magFilter != TextureFilter::Nearest);
    texture->retain();
    return std::shared_ptr<void>(texture, [](void* p) { static_cast<engine::Texture2D*>(p)->release(); });
}

// Factors for premultiplied colours.
engine::BlendFunc blendFor(BlendMode mode) {
    // The source colour already contains its alpha, so no case multiplies by source alpha again.
    // Multiply, for example, with colour 0.25 at alpha 0.5 over 0.8 gives 0.25 x 0.8 + 0.8 x 0.5 =
    // 0.6.
    switch (mode) {
        case BlendMode::Additive: return {GL_ONE, GL_ONE};
        case BlendMode::Multiply: return {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};
        case BlendMode::Screen: return {GL_ONE, GL_ONE_MINUS_SRC_COLOR};
        case BlendMode::Normal: break;
    }
    return engine::BlendFunc::alphaPremultiplied();
}

// Clamping comes first so that bright products saturate instead of wrapping; adding 0.5 rounds to
// nearest, so 0.5 becomes 128.
uint8_t toByte(float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Two triangles share the diagonal from corner 0 to corner 2, which relies on the four corners
// being given in order around the outline.
constexpr uint16_t kRegionTriangles[6] = {0, 1, 2, 0, 2, 3};
// Stays below 65536 because the indices of a run are 16-bit.
constexpr size_t kMaxRunVertices = 60000;

}  // namespace

SkeletonDataCache& SkeletonNode::cache() {
    static SkeletonDataCache shared(loadPageTexture);
    return shared;
}

SkeletonNode* SkeletonNode::create(const std::string& skeletonFile, const std::string& atlasFile, float scale) {
    SkeletonDataCache::Entry entry = cache().load(skeletonFile, atlasFile, scale);
    if (!entry.data) return nullptr;
    return engine::initAutoreleased(new SkeletonNode(), entry.data, entry.atlas);
}

SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const Atlas> atlas) {
    if (!data) return nullptr;
    return engine::initAutoreleased(new SkeletonNode(), std::move(data), std::move(atlas));
}

bool SkeletonNode::init(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const Atlas> atlas) {
    if (!Node::init() || !data) return false;
    atlas_ = std::move(atlas);
    // The data is copied here, not moved, because the skeleton needs it on the next line.
    mixes_ = std::make_shared<AnimationStateData>(data);
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(mixes_);
    // Capturing this is sound because the node is the sole owner of the state. Assigning another
    // onComplete through getState() replaces this one and ends the completion records.
    state_->onComplete = [this](TrackEntry& entry) {
        engine::Trace::recordEvent("skeleton complete", {{"node", traceName()},
                                                         {"track", entry.trackIndex()},
                                                         {"name", entry.animation().name()}});
    };
    return true;
}

std::string SkeletonNode::traceName() const { return getName().empty() ? skeleton_->data().name : getName(); }

void SkeletonNode::recordAnimation(const char* how, int track, std::string_view name, bool loop,
                                   const TrackEntry* entry) const {
    engine::Trace::recordEvent("skeleton animation", {{"node", traceName()},
                                                      {"call", how},
                                                      {"track", track},
                                                      {"name", name},
                                                      {"loop", loop},
                                                      {"found", entry != nullptr}});
}

TrackEntry* SkeletonNode::setAnimation(int track, std::string_view name, bool loop) {
    TrackEntry* entry = state_->setAnimation(track, name, loop);
    // Recorded after the call and even when it returned null, so a failed request shows up in the
    // trace with "found" false.
    recordAnimation("set", track, name, loop, entry);
    return entry;
}

TrackEntry* SkeletonNode::addAnimation(int track, std::string_view name, bool loop, float delay) {
    TrackEntry* entry = state_->addAnimation(track, name, loop, delay);
    recordAnimation("add", track, name, loop, entry);
    return entry;
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonNode::update(float seconds) {
    // The order matters: apply() poses from the track times just advanced, and world transforms
    // are derived from the local values it writes. Swapping steps would draw a stale pose.
    state_->update(seconds);
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

engine::Rect SkeletonNode::getBoundingBox() const {
    return getNodeToParentTransform().apply(skeleton_->getBounds());
}

void SkeletonNode::flushRun(engine::Renderer& renderer) {
    if (!runIndices_.empty()) {
        renderer.drawTriangles(runTexture_, nullptr, runBlend_, runVertices_.data(), runVertices_.size(),
                               runIndices_.data(), runIndices_.size());
    }
    // Clearing keeps the vectors' capacity, so later runs and frames can reuse the memory.
    runVertices_.clear();
    runIndices_.clear();
}

void SkeletonNode::draw(engine::Renderer& renderer, const engine::AffineTransform& m, uint32_t) {
    if (displayedOpacity_ == 0) return;
    const engine::Color4F& sc = skeleton_->color;
    const float nodeAlpha = float(displayedOpacity_) / 255.f;
    const float tintR = float(displayedColor_.r) / 255.f, tintG = float(displayedColor_.g) / 255.f,
                tintB = float(displayedColor_.b) / 255.f;
    // runBlend_ may keep its value from the last frame: either it matches the first attachment, or
    // the mismatch flushes an empty run and replaces it.
    runTexture_ = nullptr;
    runVertices_.clear();
    runIndices_.clear();

    for (int index : skeleton_->drawOrder()) {
        const Slot& slot = skeleton_->slots()[size_t(index)];
        const Attachment* attachment = slot.attachment();
        if (!attachment) continue;
        const float* uvs = nullptr;
        const uint16_t* triangles = nullptr;
        size_t triangleCount = 0;
        const AtlasRegion* region = nullptr;
        engine::Color4F ac;
        int vertexCount = 0;
        if (attachment->type() == AttachmentType::Region) {
            const auto* r = static_cast<const RegionAttachment*>(attachment);
            // world_ is scratch space reused by each attachment: four corners of x and y here, and
            // as many floats as the mesh asks for below.
            world_.resize(8);
            r->computeWorldVertices(slot.bone(), world_.data(), 0, 2);
            uvs = r->uvs();
            triangles = kRegionTriangles;
            triangleCount = 6;
            region = r->region();
            ac = r->color;
            vertexCount = 4;
        } else if (attachment->type() == AttachmentType::Mesh) {
            const auto* mesh = static_cast<const MeshAttachment*>(attachment);
            world_.resize(size_t(mesh->worldVerticesLength));
            mesh->computeWorldVertices(slot, 0, mesh->worldVerticesLength, world_.data(), 0, 2);
            uvs = mesh->uvs().data();
            triangles = mesh->triangles.data();
            triangleCount = mesh->triangles.size();
            region = mesh->region();
            ac = mesh->color;
            vertexCount = mesh->vertexCount();
        } else {
            continue;
        }
        // Alpha is computed first because each colour channel is multiplied by it. White with slot
        // alpha 0.5 and node opacity 128 gives a = 0.251, so all four bytes become 64.
        const float a = sc.a * slot.color.a * ac.a * nodeAlpha;
        // Invisible attachments are skipped before the texture comparison, so they do not split a
        // run.
        if (a <= 0.f || vertexCount == 0) continue;
        const engine::Color4B color{toByte(sc.r * slot.color.r * ac.r * tintR * a),
                                    toByte(sc.g * slot.color.g * ac.g * tintG * a),
                                    toByte(sc.b * slot.color.b * ac.b * tintB * a), toByte(a)};

        engine::Texture2D* texture = nullptr;
        // A negative page turns into a huge size_t and fails the range test too; in each failing
        // case the texture stays null and the triangles are drawn without one.
        if (region && atlas_ && size_t(region->page) < atlas_->pages().size())
            texture = static_cast<engine::Texture2D*>(atlas_->pages()[size_t(region->page)].texture.get());
        const engine::BlendFunc blend = blendFor(slot.data().blendMode);
        // The size test looks ahead: with 59998 vertices gathered, a region's 4 would make 60002,
        // so the run is flushed and the region starts a new one.
        if (texture != runTexture_ || !(blend == runBlend_) || runVertices_.size() + size_t(vertexCount) > kMaxRunVertices) {
            flushRun(renderer);
            runTexture_ = texture;
            runBlend_ = blend;
        }
        // Attachment indices count from zero, so they are shifted by the vertices already in the
        // run; a second region after a first gets 4, 5, 6, 4, 6, 7. This must be read after a
        // possible flush, which resets it to 0.
        const uint16_t base = uint16_t(runVertices_.size());
        for (int i = 0; i < vertexCount; ++i) {
            float x = world_[size_t(i) * 2], y = world_[size_t(i) * 2 + 1];
            engine::Vertex v;
            v.x = m.a * x + m.c * y + m.tx;
            v.y = m.b * x + m.d * y + m.ty;
            v.color = color;
            v.u = uvs[i * 2];
            v.v = uvs[i * 2 + 1];
            runVertices_.push_back(v);
        }
        for (size_t i = 0; i < triangleCount; ++i) runIndices_.push_back(uint16_t(base + triangles[i]));
    }
    // The last run has no later change of texture or blend mode to flush it.
    flushRun(renderer);
}

}  // namespace skeleton
