/*
 * Writes skeletons loaded from the JSON fixtures with SkeletonBinary::write and reads them back
 * with SkeletonBinary::parse, checking that sound data survives and damaged data is refused.
 * Damage is done either to the loaded data before writing, which relies on the writer storing bad
 * values unchecked, or to the finished bytes. A refusal means a null result and exactly one log
 * line. Round trips are judged by bytes, by posed skeletons and by the events that fire.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "SkeletonFixtures.h"
#include "skeleton/AnimationState.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonBinary.h"
#include "skeleton/Skeleton.h"

namespace skeleton {
namespace {

using test::loadFixture;

// The default name matters: the malformed-file tests look for it in the "skeleton bad.skel: "
// prefix of the message.
std::unique_ptr<SkeletonData> parseBytes(const std::vector<uint8_t>& bytes, const char* name = "bad.skel") {
    return SkeletonBinary::parse(bytes.data(), bytes.size(), name);
}

// Every world position and vertex of a skeleton posed by each animation at a few times.
std::vector<float> poseFingerprint(const std::shared_ptr<const SkeletonData>& data) {
    std::vector<float> out;
    for (const Animation& animation : data->animations) {
        for (float time : {0.f, 0.3f, 0.75f, 2.f}) {
            // A new skeleton for each sample starts from the setup pose, so nothing set at one
            // time carries over to the next.
            Skeleton skeleton(data);
            // Looping folds times past the end back into the animation, so 2 s on a 1 s animation
            // samples its start and not its held last key.
            animation.apply(skeleton, time, true);
            // World values are derived from the local ones that apply has just changed, so this
            // must come before any of them are read.
            skeleton.updateWorldTransform();
            for (const Bone& bone : skeleton.bones()) out.insert(out.end(), {bone.world().a, bone.world().b, bone.world().tx, bone.world().ty});
            std::vector<float> vertices;
            for (const Slot& slot : skeleton.slots()) {
                skeleton.computeWorldVertices(slot, vertices);
                out.insert(out.end(), vertices.begin(), vertices.end());
                out.insert(out.end(), {slot.color.r, slot.color.a});
            }
            // Draw order indices are small enough to be exact as floats, so they can share the
            // vector with the coordinates.
            for (int index : skeleton.drawOrder()) out.push_back(float(index));
        }
    }
    return out;
}

TEST(BinaryForm, RoundTripKeepsEveryPoseAndIsStable) {
    for (const char* name : {"chain.json", "events.json", "skins.json", "mesh.json"}) {
        std::shared_ptr<const SkeletonData> fromJson = loadFixture(name);
        ASSERT_TRUE(fromJson) << name;
        std::vector<uint8_t> bytes = SkeletonBinary::write(*fromJson);
        // Magic and version take 8 bytes, and the memcmp below needs the first four of them to
        // exist.
        ASSERT_GE(bytes.size(), 8u);
        EXPECT_EQ(std::memcmp(bytes.data(), "OSKL", 4), 0);
        std::shared_ptr<const SkeletonData> fromBinary = parseBytes(bytes, name);
        ASSERT_TRUE(fromBinary) << name;
        // Equal bytes on the second write show that reading keeps whatever the writer stored. They
        // can't reveal something the writer left out both times, which is why the poses are also
        // compared with the JSON original.
        EXPECT_EQ(SkeletonBinary::write(*fromBinary), bytes) << name;
        std::vector<float> a = poseFingerprint(fromJson), b = poseFingerprint(fromBinary);
        // The loop below indexes b by the size of a, so differing sizes must stop the test here.
        ASSERT_EQ(a.size(), b.size()) << name;
        for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-5f) << name << " value " << i;
        EXPECT_EQ(fromBinary->animations.size(), fromJson->animations.size());
    }
}

TEST(BinaryForm, EventsSurviveTheRoundTrip) {
    auto data = loadFixture("events.json");
    ASSERT_TRUE(data);
    std::shared_ptr<const SkeletonData> copy = parseBytes(SkeletonBinary::write(*data));
    ASSERT_TRUE(copy);
    AnimationState state(std::make_shared<AnimationStateData>(copy));
    std::vector<std::string> seen;
    // The handler must be set before update, which is what fires the events crossed in the step.
    // No skeleton is needed, as events come from the state alone.
    state.onEvent = [&](TrackEntry&, const Event& e) {
        seen.push_back(e.data->name + ":" + std::to_string(e.intValue) + ":" + e.stringValue);
    };
    state.setAnimation(0, "walk", false);
    state.update(1.f);
    // Order counts as well as content. The "step" events carry 0 and an empty string, while "roar"
    // brings its own 3 and "loud" through the file.
    EXPECT_EQ(seen, (std::vector<std::string>{"step:0:", "step:0:", "roar:3:loud"}));
}

TEST(BinaryForm, EveryTruncationIsRefusedWithoutCrashing) {
    auto data = loadFixture("mesh.json");
    ASSERT_TRUE(data);
    std::vector<uint8_t> bytes = SkeletonBinary::write(*data);
    // Tries each proper prefix, from no bytes up to one byte short of the full file.
    for (size_t size = 0; size < bytes.size(); ++size) {
        // The prefix gets a buffer of its own. If only a smaller size were passed with the full
        // buffer, a read past the cut would quietly find the real bytes.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(size));
        engine::Log::Capture log;
        EXPECT_EQ(parseBytes(cut), nullptr) << size;
        ASSERT_EQ(log.lines().size(), 1u) << size;
        // Below 8 bytes the magic or version is itself incomplete and other messages may appear,
        // such as "empty file" for size 0. From 8 on, the fault must be a read past the end or a
        // count larger than the bytes that remain.
        if (size >= 8) {
            EXPECT_TRUE(log.contains("file cut short") || log.contains("exceeds the file")) << log.lines()[0];
        }
    }
}

// Each case sets one of the two hooks and leaves the other null, which the loop skips. The error
// is matched as a part of the log line, so it may leave out the prefix or the byte position.
struct BadBinary {
    const char* what;
    std::function<void(SkeletonData&)> breakData;     // applied before writing
    std::function<void(std::vector<uint8_t>&)> breakBytes;  // applied after writing
    std::string error;
};

// Swaps replacedBytes bytes at the given position for the replacement; the lengths may differ, and
// later bytes then shift. Varints hold 7 bits per byte, lowest first, with the high bit set when
// more follow: e7 07 is 0x67 + 7 * 128 = 999. The range must lie within the vector.
void putVarint(std::vector<uint8_t>& bytes, size_t at, std::initializer_list<uint8_t> replacement, size_t replacedBytes) {
    bytes.erase(bytes.begin() + long(at), bytes.begin() + long(at + replacedBytes));
    bytes.insert(bytes.begin() + long(at), replacement);
}

// The bone count fits in one byte, so the count cases replace just that byte. They reach three
// separate checks: 4294967295 breaks the limit of 1000, 999 passes that limit but claims more
// bones than the remaining bytes can hold, and a sixth varint byte goes beyond 32 bits.
TEST(BinaryForm, MalformedFilesReportTheByteAndTheFault) {
    // chain.json's header is 4 magic + 4 version + 16 bounds + 6 name ("chain") = 30 bytes; the bone
    // count follows at byte 30, then "root" (5 bytes) and its parent ref at byte 36.
    const BadBinary cases[] = {
        {"empty", nullptr, [](auto& b) { b.clear(); }, "skeleton bad.skel: empty file"},
        {"bad magic", nullptr, [](auto& b) { b[0] = 'X'; }, "byte 0: not a binary skeleton (bad magic)"},
        {"future version", nullptr, [](auto& b) { b[4] = 2; }, "byte 4: unsupported version 2"},
        {"huge bone count", nullptr, [](auto& b) { putVarint(b, 30, {0xff, 0xff, 0xff, 0xff, 0x0f}, 1); },
         "byte 30: too many bones (4294967295, at most 1000)"},
        {"bone count beyond the file", nullptr, [](auto& b) { putVarint(b, 30, {0xe7, 0x07}, 1); },
         "byte 30: count of bones exceeds the file"},
        {"overlong varint", nullptr, [](auto& b) { putVarint(b, 30, {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, 1); },
         "byte 30: varint too large"},
        {"trailing bytes", nullptr, [](auto& b) { b.push_back(0); }, "unexpected bytes after the last section"},
        {"non-finite number", [](SkeletonData& d) { d.bones[1].x = NAN; }, nullptr, "number is not finite"},
        {"infinite number", [](SkeletonData& d) { d.bones[2].rotation = INFINITY; }, nullptr, "number is not finite"},
        {"own parent", [](SkeletonData& d) { d.bones[2].parent = 2; }, nullptr,
         "bone \"lower\": parent 2 must come before its child (a cycle or wrong order)"},
        {"forward parent", [](SkeletonData& d) { d.bones[1].parent = 3; }, nullptr,
         "bone \"upper\": parent 3 must come before its child (a cycle or wrong order)"},
        {"second root", [](SkeletonData& d) { d.bones[1].parent = -1; }, nullptr, "only the first bone is a root"},
        {"duplicate bone", [](SkeletonData& d) { d.bones[3].name = "upper"; }, nullptr, "duplicate bone \"upper\""},
        {"slot bone out of range", [](SkeletonData& d) { d.slots[0].bone = 9; }, nullptr, "bone index 9 out of range"},
        {"bad inherit", [](SkeletonData& d) { d.bones[1].inherit = Inherit(7); }, nullptr, "unknown inherit"},
        {"keys out of order",
         [](SkeletonData& d) {
             auto& t = const_cast<Timeline&>(d.findAnimation("bend")->timelines()[0]);
             // Equal times are enough to be refused: each key must come strictly after the one
             // before it.
             t.times[1] = t.times[0];
         },
         nullptr, "key times must increase"},
        {"timeline bone out of range",
         [](SkeletonData& d) { const_cast<Timeline&>(d.findAnimation("bend")->timelines()[0]).target = 40; }, nullptr,
         "bone index 40 out of range"},
        {"curve out of range",
         [](SkeletonData& d) {
             auto& t = const_cast<Timeline&>(d.findAnimation("bend")->timelines()[0]);
             // With a first x control of -0.5, x(s) starts by falling below 0, so x no longer
             // rises steadily with s as the lookup by time needs.
             t.curves[0] = Curve{CurveType::Bezier, -0.5f, 0.f, 1.f, 1.f};
         },
         nullptr, "curve x control values must lie in [0, 1]"},
        {"region without size",
         [](SkeletonData& d) {
             // The static_cast checks nothing, so "box" in slot 0 of chain.json must stay a region
             // attachment.
             const_cast<RegionAttachment*>(static_cast<const RegionAttachment*>(d.defaultSkin()->getAttachment(0, "box")))->width = 0.f;
         },
         nullptr, "a region needs a width and a height above 0"},
    };
    for (const BadBinary& c : cases) {
        // Loaded anew for each case, because breakData changes the object in place and the damage
        // would otherwise pile up.
        auto data = loadFixture("chain.json");
        ASSERT_TRUE(data);
        if (c.breakData) c.breakData(*data);
        std::vector<uint8_t> bytes = SkeletonBinary::write(*data);
        if (c.breakBytes) c.breakBytes(bytes);
        engine::Log::Capture log;
        EXPECT_EQ(parseBytes(bytes), nullptr) << c.what;
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_TRUE(log.contains(c.error)) << c.what << "\n  got: " << log.lines()[0] << "\n  want: " << c.error;
        EXPECT_TRUE(log.contains("skeleton bad.skel: ")) << log.lines()[0];
    }
}

// The cases show how weighted vertices are laid out. In bones, an influence count comes first and
// its bone indices follow, so bones[0] is the count of vertex 0 and bones[1] its first bone. In
// vertices, the third float is the weight of that first influence. Triangle index 3 is out of
// range, so the patch has no fourth vertex.
TEST(BinaryForm, MeshIndicesAndWeightsAreChecked) {
    struct Case {
        const char* what;
        std::function<void(MeshAttachment&)> breakMesh;
        std::string error;
    };
    const Case cases[] = {
        {"triangle index", [](MeshAttachment& m) { m.triangles[1] = 3; }, "vertex index 3 out of range"},
        {"weight bone", [](MeshAttachment& m) { m.bones[1] = 12; }, "bone index 12 out of range"},
        {"weight sum", [](MeshAttachment& m) { m.vertices[2] = 0.25f; }, "weights of vertex 0 do not sum to 1"},
        {"influence count", [](MeshAttachment& m) { m.bones[0] = 0; }, "a weighted vertex needs at least one influence"},
    };
    for (const Case& c : cases) {
        auto data = loadFixture("mesh.json");
        ASSERT_TRUE(data);
        auto* mesh = const_cast<MeshAttachment*>(static_cast<const MeshAttachment*>(data->defaultSkin()->getAttachment(0, "patch")));
        c.breakMesh(*mesh);
        std::vector<uint8_t> bytes = SkeletonBinary::write(*data);
        engine::Log::Capture log;
        EXPECT_EQ(parseBytes(bytes), nullptr) << c.what;
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_TRUE(log.contains(c.error)) << c.what << "\n  got: " << log.lines()[0];
    }
}

}  // namespace
}  // namespace skeleton
