// Cost of posing characters: 100 skeletons of 60 bones with 40 attachments (20 meshes, 20
// regions), each frame animated, transformed and turned into world vertices; the target is within
// 4x of a bare affine loop. Two floors, both on matrices and points made ahead:
//   AffineFloor          one 2x3 product per bone update, nothing else;
//   AffineFloorSameWork  the same products plus one matrix-times-point per bone influence of every
//                        world vertex the frame writes (counted from the character below).
// Counters: "per_bone" seconds per bone update (for SkeletonFrame everything included);
// "affine_ops" matrix products plus point transforms per frame; "ratio" on a floor is the time of
// one SkeletonFrame frame over one pass of that floor. The machine is shared, so the ratio is taken
// from short slices of frame and floor run in turn, each side's fastest slice: a load spike during
// one benchmark then cannot skew it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <vector>

#include "skeleton/AnimationState.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"

namespace {

// Built by appending: g++ 12 at -O3 warns falsely on `"literal" + std::to_string(i)`.
std::string numbered(const char* prefix, int i) {
    std::string name = prefix;
    name += std::to_string(i);
    return name;
}

constexpr int kBones = 60;
constexpr int kAttachments = 40;
constexpr int kInstances = 100;
constexpr int kBoneUpdates = kBones * kInstances;

std::shared_ptr<skeleton::SkeletonData> makeCharacter() {
    using namespace skeleton;
    auto data = std::make_shared<SkeletonData>();
    for (int i = 0; i < kBones; ++i) {
        BoneData bone;
        bone.name = numbered("bone", i);
        bone.index = i;
        bone.parent = i == 0 ? -1 : (i - 1) / 3;  // a bushy tree, like limbs and a tail
        bone.x = i == 0 ? 0.f : 12.f;
        bone.rotation = float(i % 7) * 5.f;
        data->bones.push_back(bone);
    }
    auto skin = std::make_unique<Skin>("default");
    for (int i = 0; i < kAttachments; ++i) {
        SlotData slot;
        slot.name = numbered("slot", i);
        slot.index = i;
        slot.bone = (i * 3 + 1) % kBones;
        slot.attachmentName = numbered("a", i);
        data->slots.push_back(slot);
        if (i % 2 == 0) {
            auto region = std::make_unique<RegionAttachment>(slot.attachmentName);
            region->width = 20.f;
            region->height = 10.f;
            region->setRegion(nullptr);
            skin->setAttachment(i, slot.attachmentName, std::move(region));
        } else {
            // A 4 x 4 grid: half the meshes weighted to two bones, half rigid.
            auto mesh = std::make_unique<MeshAttachment>(slot.attachmentName);
            const bool weighted = i % 4 == 1;
            for (int v = 0; v < 16; ++v) {
                float x = float(v % 4) * 5.f, y = float(v / 4) * 5.f;
                mesh->regionUVs.insert(mesh->regionUVs.end(), {x / 15.f, y / 15.f});
                if (weighted) {
                    mesh->bones.insert(mesh->bones.end(), {2, slot.bone, (slot.bone + 1) % kBones});
                    mesh->vertices.insert(mesh->vertices.end(), {x, y, 0.5f, x, y, 0.5f});
                } else {
                    mesh->vertices.insert(mesh->vertices.end(), {x, y});
                }
            }
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) {
                    uint16_t a = uint16_t(r * 4 + c);
                    mesh->triangles.insert(mesh->triangles.end(), {a, uint16_t(a + 1), uint16_t(a + 4), uint16_t(a + 1),
                                                                   uint16_t(a + 5), uint16_t(a + 4)});
                }
            mesh->worldVerticesLength = 32;
            mesh->hullLength = 8;
            mesh->setRegion(nullptr);
            skin->setAttachment(i, slot.attachmentName, std::move(mesh));
        }
    }
    data->setDefaultSkin(skin.get());
    data->skins.push_back(std::move(skin));
    // Every bone turns and moves on curved keys over a 2 s loop.
    std::vector<Timeline> timelines;
    for (int i = 0; i < kBones; ++i) {
        Timeline rotate;
        rotate.type = TimelineType::Rotate;
        rotate.target = i;
        Timeline translate;
        translate.type = TimelineType::Translate;
        translate.target = i;
        for (int k = 0; k < 5; ++k) {
            float t = float(k) * 0.5f;
            rotate.times.push_back(t);
            rotate.values.push_back(float((k + i) % 3) * 10.f - 10.f);
            rotate.curves.push_back(Curve{CurveType::Bezier, 0.25f, 0.f, 0.75f, 1.f});
            translate.times.push_back(t);
            translate.values.insert(translate.values.end(), {float(k % 2), float((k + 1) % 2)});
            translate.curves.push_back(Curve{});
        }
        timelines.push_back(std::move(rotate));
        timelines.push_back(std::move(translate));
    }
    data->animations.emplace_back("walk", std::move(timelines), 2.f);
    return data;
}

// Seconds per bone update (shown with an SI prefix, e.g. "61n" = 0.061 us).
void reportPerBone(benchmark::State& state) {
    state.counters["per_bone"] = benchmark::Counter(
        double(kBoneUpdates), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One matrix-times-point the frame performs: a local point of one bone.
struct PointOp {
    int bone;
    float x, y;
};

// Every bone influence of every world vertex one frame writes for one skeleton: four corners per
// region, one per rigid mesh vertex, one per (vertex, bone) pair of a weighted mesh.
std::vector<PointOp> pointOpsOf(const skeleton::Skeleton& s) {
    using namespace skeleton;
    std::vector<PointOp> ops;
    for (const Slot& slot : s.slots()) {
        const Attachment* a = slot.attachment();
        if (!a) continue;
        if (a->type() == AttachmentType::Region) {
            const float* offsets = static_cast<const RegionAttachment*>(a)->offsets();
            for (int i = 0; i < 8; i += 2) ops.push_back({slot.data().bone, offsets[i], offsets[i + 1]});
            continue;
        }
        const auto* mesh = static_cast<const MeshAttachment*>(a);
        if (!mesh->isWeighted()) {
            for (size_t i = 0; i + 1 < mesh->vertices.size(); i += 2)
                ops.push_back({slot.data().bone, mesh->vertices[i], mesh->vertices[i + 1]});
            continue;
        }
        for (size_t b = 0, v = 0; b < mesh->bones.size(); ) {
            const int n = mesh->bones[b++];
            for (int k = 0; k < n; ++k, ++b, ++v)
                ops.push_back({mesh->bones[b], mesh->vertices[v * 3], mesh->vertices[v * 3 + 1]});
        }
    }
    return ops;
}

struct Crowd {
    std::shared_ptr<skeleton::SkeletonData> data = makeCharacter();
    std::shared_ptr<skeleton::AnimationStateData> mixes = std::make_shared<skeleton::AnimationStateData>(data);
    std::vector<std::unique_ptr<skeleton::Skeleton>> skeletons;
    std::vector<std::unique_ptr<skeleton::AnimationState>> states;
    std::vector<float> vertices = std::vector<float>(4096);

    Crowd() {
        for (int i = 0; i < kInstances; ++i) {
            skeletons.push_back(std::make_unique<skeleton::Skeleton>(data));
            states.push_back(std::make_unique<skeleton::AnimationState>(mixes));
            states.back()->setAnimation(0, "walk", true)->setTrackTime(float(i) * 0.013f);
        }
    }

    // One frame: animate, pose, and write every attachment's world vertices.
    float frame() {
        float sum = 0.f;
        for (int i = 0; i < kInstances; ++i) {
            skeleton::Skeleton& s = *skeletons[size_t(i)];
            states[size_t(i)]->update(1.f / 60.f);
            states[size_t(i)]->apply(s);
            s.updateWorldTransform();
            float* out = vertices.data();
            for (const skeleton::Slot& slot : s.slots()) {
                const skeleton::Attachment* a = slot.attachment();
                if (a->type() == skeleton::AttachmentType::Region) {
                    static_cast<const skeleton::RegionAttachment*>(a)->computeWorldVertices(slot.bone(), out, 0, 2);
                    out += 8;
                } else {
                    const auto* mesh = static_cast<const skeleton::MeshAttachment*>(a);
                    mesh->computeWorldVertices(slot, 0, mesh->worldVerticesLength, out, 0, 2);
                    out += mesh->worldVerticesLength;
                }
            }
            sum += vertices[7];
        }
        return sum;
    }
};

void SkeletonFrame(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) benchmark::DoNotOptimize(crowd.frame());
    reportPerBone(state);
    state.counters["affine_ops"] = double(kBoneUpdates + kInstances * int(pointOpsOf(*crowd.skeletons[0]).size()));
}
BENCHMARK(SkeletonFrame)->Unit(benchmark::kMicrosecond);

// World transforms alone, the part the floor loop models.
void SkeletonWorldTransforms(benchmark::State& state) {
    Crowd crowd;
    crowd.frame();
    for (auto _ : state) {
        for (auto& s : crowd.skeletons) s->updateWorldTransform();
        benchmark::DoNotOptimize(crowd.skeletons[0]->bones()[kBones - 1].world().tx);
    }
    reportPerBone(state);
}
BENCHMARK(SkeletonWorldTransforms)->Unit(benchmark::kMicrosecond);

// Frame time over floor time, from `kSlices` alternating slices of a few passes each, each side
// taking its fastest slice.
template <typename Floor>
double pairedRatio(Crowd& crowd, Floor&& floor) {
    using Clock = std::chrono::steady_clock;
    constexpr int kSlices = 25, kFrames = 3, kFloors = 10;
    double bestFrame = std::numeric_limits<double>::max(), bestFloor = bestFrame;
    for (int slice = 0; slice < kSlices; ++slice) {
        auto start = Clock::now();
        for (int i = 0; i < kFrames; ++i) benchmark::DoNotOptimize(crowd.frame());
        bestFrame = std::min(bestFrame, std::chrono::duration<double>(Clock::now() - start).count() / kFrames);
        start = Clock::now();
        for (int i = 0; i < kFloors; ++i) floor();
        bestFloor = std::min(bestFloor, std::chrono::duration<double>(Clock::now() - start).count() / kFloors);
    }
    return bestFrame / bestFloor;
}

void reportFloor(benchmark::State& state, double ratio, int affineOps) {
    reportPerBone(state);
    state.counters["affine_ops"] = double(affineOps);
    state.counters["ratio"] = ratio;
}

// Bones' world transforms from locals made ahead: each bone's world = parent world x local.
struct BoneFloor {
    std::vector<engine::AffineTransform> locals = std::vector<engine::AffineTransform>(kBoneUpdates);
    std::vector<engine::AffineTransform> worlds = std::vector<engine::AffineTransform>(kBoneUpdates);

    BoneFloor() {
        for (int i = 0; i < kBoneUpdates; ++i)
            locals[size_t(i)] = {0.99f, 0.01f * float(i % 5), -0.01f, 1.01f, 12.f, 0.5f};
    }
    // The skeleton starting at bone `base`.
    void compose(size_t base) {
        worlds[base] = locals[base];
        for (int i = 1; i < kBones; ++i)
            worlds[base + size_t(i)] = worlds[base + size_t((i - 1) / 3)] * locals[base + size_t(i)];
    }
};

// The per-bone floor: the bone products alone.
void AffineFloor(benchmark::State& state) {
    BoneFloor bones;
    auto pass = [&] {
        for (int n = 0; n < kInstances; ++n) bones.compose(size_t(n) * kBones);
        benchmark::DoNotOptimize(bones.worlds.data());
        benchmark::ClobberMemory();
    };
    for (auto _ : state) pass();
    Crowd crowd;
    reportFloor(state, pairedRatio(crowd, pass), kBoneUpdates);
}
BENCHMARK(AffineFloor)->Unit(benchmark::kMicrosecond);

// The same-work floor: the bone products, then every point the frame transforms, each by its
// bone's new world, into one buffer per skeleton as the frame does.
void AffineFloorSameWork(benchmark::State& state) {
    Crowd crowd;
    const std::vector<PointOp> ops = pointOpsOf(*crowd.skeletons[0]);
    BoneFloor bones;
    std::vector<float> out(ops.size() * 2);
    auto pass = [&] {
        for (int n = 0; n < kInstances; ++n) {
            const size_t base = size_t(n) * kBones;
            bones.compose(base);
            float* o = out.data();
            for (const PointOp& op : ops) {
                const engine::AffineTransform& m = bones.worlds[base + size_t(op.bone)];
                o[0] = m.a * op.x + m.c * op.y + m.tx;
                o[1] = m.b * op.x + m.d * op.y + m.ty;
                o += 2;
            }
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    };
    for (auto _ : state) pass();
    reportFloor(state, pairedRatio(crowd, pass), kBoneUpdates + kInstances * int(ops.size()));
}
BENCHMARK(AffineFloorSameWork)->Unit(benchmark::kMicrosecond);

}  // namespace
