#pragma once
// A scene-graph node showing one animated skeleton. It owns its Skeleton (pose) and
// AnimationState (tracks); the skeleton data and atlas come from a cache shared by every node, so
// eighteen dinosaurs on screen load each file once. Each frame (once the node is running) the
// state advances by the director's frame time, poses the skeleton and updates world transforms.
//
// Drawing: every region and mesh in draw order becomes textured triangles, batched by the
// renderer while the page texture and blend mode stay the same. Colours are premultiplied;
// each vertex colour is skeleton colour x slot colour x attachment colour x the node's displayed
// colour (tint) and opacity, so an ancestor with cascading opacity fades the whole character.
//
// Skeleton space is this node's space: a bone at (x, y) is drawn at (x, y) of the node.
// create() returns null (after the loaders' log line) when the files cannot be loaded.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonDataCache.h"

namespace skeleton {

class SkeletonNode : public engine::Node {
public:
    // JSON or binary (told apart by the binary magic), with its atlas, through the shared cache.
    static SkeletonNode* create(const std::string& skeletonFile, const std::string& atlasFile, float scale = 1.f);
    // Data loaded elsewhere; the atlas's page textures must be engine::Texture2D (or absent).
    static SkeletonNode* createWithData(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const Atlas> atlas = {});

    // The cache create() loads through; page textures are engine::Texture2D made from the page files.
    static SkeletonDataCache& cache();
    // Drops the cached data and page textures not held by a live node. Call it before the GL
    // context goes away (the cache would otherwise release its textures at process exit).
    static void purgeCache() { cache().clear(); }

    Skeleton& getSkeleton() { return *skeleton_; }
    const Skeleton& getSkeleton() const { return *skeleton_; }
    AnimationState& getState() { return *state_; }
    AnimationStateData& getMixes() { return *mixes_; }

    // Shortcuts to the state and skeleton.
    // Recorded in the trace ("skeleton animation": node, track, name, loop), as is every completion
    // ("skeleton complete"), so scripted runs show what the characters did.
    TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay = 0.f);
    TrackEntry* getCurrent(int track) const { return state_->getCurrent(track); }
    Bone* findBone(std::string_view name) { return skeleton_->findBone(name); }
    Slot* findSlot(std::string_view name) { return skeleton_->findSlot(name); }
    bool setSkin(std::string_view name) { return skeleton_->setSkin(name); }

    // Advances the animation by `seconds` and poses the skeleton (called every frame while running).
    void update(float seconds) override;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform, uint32_t flags) override;
    // The skeleton's current bounds in the parent's space.
    engine::Rect getBoundingBox() const override;
    void onEnter() override;
    std::string getDescription() const override { return "SkeletonNode"; }

    bool init(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const Atlas> atlas);

protected:
    SkeletonNode() = default;

private:
    void flushRun(engine::Renderer& renderer);
    // The node's name, or its skeleton's when it has none.
    std::string traceName() const;
    void recordAnimation(const char* how, int track, std::string_view name, bool loop, const TrackEntry* entry) const;

    std::shared_ptr<const Atlas> atlas_;
    std::shared_ptr<AnimationStateData> mixes_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;

    // The triangles gathered for the current texture and blend mode.
    engine::Texture2D* runTexture_ = nullptr;
    engine::BlendFunc runBlend_;
    std::vector<engine::Vertex> runVertices_;
    std::vector<uint16_t> runIndices_;
    std::vector<float> world_;
};

}  // namespace skeleton
