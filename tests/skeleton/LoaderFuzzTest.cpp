// Seeded random mutations of the fixtures fed to both loaders and the atlas reader. Whatever a
// loader accepts must also be safe to pose, animate and read vertices from.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "SkeletonFixtures.h"
#include "skeleton/Atlas.h"
#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonBinary.h"
#include "skeleton/Skeleton.h"

namespace skeleton {
namespace {

using Bytes = std::vector<uint8_t>;

// Applies 1 to 4 random edits to a copy. The choices come from the generator passed in, so a fixed
// seed repeats the same series; one draw more or less shifts the mutations that follow.
Bytes mutate(const Bytes& original, std::mt19937& random) {
    Bytes bytes = original;
    // Inserted whole, these can leave JSON that still parses but holds odd values or nesting,
    // which single changed bytes rarely do.
    const char* tokens[] = {"{", "}", "[", "]", ",", ":", "\"", "-1", "1e38", "99999999", "null", "0.5", "\"root\"", "\n"};
    int edits = 1 + int(random() % 4);
    // An edit may leave nothing, and the modulo by the size would then divide by zero.
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        size_t at = random() % bytes.size();
        switch (random() % 6) {
            case 0: bytes[at] = uint8_t(random()); break;
            case 1: bytes[at] ^= uint8_t(1u << (random() % 8)); break;
            // Removes 1 to 16 bytes, cut off at the end: with 100 bytes, at 95 and a draw of 9,
            // the range would end at 105 and stops at 100.
            case 2: bytes.erase(bytes.begin() + long(at), bytes.begin() + long(std::min(bytes.size(), at + 1 + random() % 16))); break;
            case 3: {
                const char* token = tokens[random() % std::size(tokens)];
                bytes.insert(bytes.begin() + long(at), token, token + std::strlen(token));
                break;
            }
            case 4: bytes.resize(at); break;
            default: {
                size_t from = random() % bytes.size(), length = std::min<size_t>(1 + random() % 32, bytes.size() - from);
                // The copy is needed: insert must not be given iterators into the vector it is
                // changing.
                Bytes chunk(bytes.begin() + long(from), bytes.begin() + long(from + length));
                bytes.insert(bytes.begin() + long(at), chunk.begin(), chunk.end());
                break;
            }
        }
    }
    return bytes;
}

// Plays every animation of accepted data through the whole runtime.
void exercise(std::shared_ptr<const SkeletonData> data) {
    Skeleton skeleton(data);
    AnimationState state(std::make_shared<AnimationStateData>(data));
    std::vector<float> vertices;
    for (const auto& skin : data->skins) skeleton.setSkin(skin.get());
    for (const Animation& animation : data->animations) {
        state.setAnimation(0, animation, true);
        // The last step is long enough to run past the end of a short animation, so looping is
        // covered too.
        for (float step : {0.f, 0.016f, 0.5f, 3.7f}) {
            // Order matters: update moves time on, apply poses the skeleton, and the world
            // transforms have to be renewed before vertices are read from them.
            state.update(step);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
            for (const Slot& slot : skeleton.slots()) skeleton.computeWorldVertices(slot, vertices);
            (void)skeleton.getBounds();
        }
    }
}

// Per fixture, 1500 rounds mutate both the JSON and its binary form, which makes 12,000 inputs
// over the four fixtures.
TEST(LoaderFuzz, MutatedFixturesNeverCrashAndAreRefusedWithOneLine) {
    std::mt19937 random(20261223);
    int acceptedJson = 0, acceptedBinary = 0, refused = 0;
    for (const char* name : {"chain.json", "events.json", "skins.json", "mesh.json"}) {
        std::string text = test::readFixture(name);
        Bytes json(text.begin(), text.end());
        auto data = SkeletonJson::parse(text, name);
        ASSERT_TRUE(data);
        Bytes binary = SkeletonBinary::write(*data);
        for (int i = 0; i < 1500; ++i) {
            Bytes mutatedJson = mutate(json, random);
            Bytes mutatedBinary = mutate(binary, random);
            engine::Log::Capture log;
            std::shared_ptr<const SkeletonData> fromJson = SkeletonJson::parse(
                std::string_view(reinterpret_cast<const char*>(mutatedJson.data()), mutatedJson.size()), "fuzz.json");
            std::shared_ptr<const SkeletonData> fromBinary =
                SkeletonBinary::parse(mutatedBinary.data(), mutatedBinary.size(), "fuzz.skel");
            // One line per refused input, so 0, 1 or 2 for the pair. The count is checked before
            // exercise runs, so lines logged there do not disturb it.
            size_t expectedLines = size_t(!fromJson) + size_t(!fromBinary);
            ASSERT_EQ(log.lines().size(), expectedLines) << name << " mutation " << i;
            if (fromJson) ++acceptedJson, exercise(fromJson);
            if (fromBinary) ++acceptedBinary, exercise(fromBinary);
            refused += int(expectedLines);
        }
    }
    // Both outcomes must occur, or the mutations are not reaching the interesting paths.
    EXPECT_GT(acceptedJson, 50);
    EXPECT_GT(acceptedBinary, 50);
    EXPECT_GT(refused, 1000);
}

TEST(LoaderFuzz, MutatedAtlasNeverCrashes) {
    std::mt19937 random(7);
    std::string text = test::readFixture("dino.atlas");
    Bytes original(text.begin(), text.end());
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        Bytes bytes = mutate(original, random);
        engine::Log::Capture log;
        auto atlas = Atlas::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), "fuzz.atlas");
        ASSERT_EQ(log.lines().size(), atlas ? 0u : 1u);
        if (atlas) {
            ++accepted;
            for (const AtlasRegion& region : atlas->regions()) {
                // The cast turns a negative index into a huge one, so this single check covers
                // both ends.
                ASSERT_LT(size_t(region.page), atlas->pages().size());
                EXPECT_GE(region.u, 0.f);
                EXPECT_LE(region.u2, 1.f);
                EXPECT_LE(region.v2, 1.f);
            }
        }
    }
    // Without enough accepted inputs the region checks above would hardly have run.
    EXPECT_GT(accepted, 100);
}

}  // namespace
}  // namespace skeleton
