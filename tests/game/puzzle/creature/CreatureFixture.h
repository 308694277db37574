#pragma once
// A small feeding creature for tests, written as files: a 200 x 100 box of a body, a head with the
// "mouth", "eye" and "pupil" bones at known places, every animation of the feeding machine 0.5 s
// long and "closing_mouth" at 0.2 s of the chewing. Options leave a bone, an animation or the
// chewing event out.
//
// Skeleton space (the creature's at scale 1): mouth (90, 20), eye (70, 40); the eye is turned by
// 90 degrees and stretched 2 along its x axis, so the pupil's position (4, 2) in the eye's space
// lies at (68, 48).
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"

namespace creature_test {

inline const char* const kAnimations[] = {"breath1",
                                          "breath2",
                                          "breath3",
                                          "eat_apertura",
                                          "eat_apertura_breath",
                                          "eat_chiusura",
                                          "eat_masticazione",
                                          "eat_good1",
                                          "eat_good2",
                                          "eat_bad1",
                                          "eat_bad2",
                                          "up",
                                          "down"};

struct CreatureOptions {
    std::string withoutBone;       // "mouth", "eye" or "pupil"
    std::string withoutAnimation;  // one of kAnimations
    bool chewEvent = true;         // "closing_mouth" in "eat_masticazione"
};

inline constexpr float kAnimationSeconds = 0.5f;
inline constexpr float kChewEventSeconds = 0.2f;

// Writes name + ".json", ".atlas" and ".png" into `dir`.
inline void writeCreature(const std::filesystem::path& dir, const std::string& name,
                          const CreatureOptions& options = {}) {
    using nlohmann::json;
    json bones = json::array({{{"name", "root"}},
                              {{"name", "body"}, {"parent", "root"}},
                              {{"name", "head"}, {"parent", "body"}, {"x", 60}, {"y", 30}}});
    if (options.withoutBone != "mouth") bones.push_back({{"name", "mouth"}, {"parent", "head"}, {"x", 30}, {"y", -10}});
    const bool eye = options.withoutBone != "eye";
    if (eye)
        bones.push_back({{"name", "eye"}, {"parent", "head"}, {"x", 10}, {"y", 10}, {"rotation", 90}, {"scaleX", 2}});
    if (options.withoutBone != "pupil")
        bones.push_back({{"name", "pupil"}, {"parent", eye ? "eye" : "head"}, {"x", 4}, {"y", 2}});

    json animations = json::object();
    for (const char* animation : kAnimations) {
        if (options.withoutAnimation == animation) continue;
        animations[animation] = {{"duration", kAnimationSeconds}};
    }
    if (options.chewEvent && animations.contains("eat_masticazione"))
        animations["eat_masticazione"]["events"] =
            json::array({{{"time", kChewEventSeconds}, {"name", "closing_mouth"}}});

    const json skeleton = {
        {"skeleton", {{"width", 200}, {"height", 100}}},
        {"bones", bones},
        {"slots", json::array({{{"name", "body"}, {"bone", "body"}, {"attachment", "body"}}})},
        {"skins", json::array({{{"name", "default"},
                                {"attachments", {{"body", {{"body", {{"width", 200}, {"height", 100}}}}}}}}})},
        {"events", {{"closing_mouth", json::object()}}},
        {"animations", animations},
    };
    std::ofstream(dir / (name + ".json")) << skeleton.dump(2);
    std::ofstream(dir / (name + ".atlas")) << "page " << name << ".png\nsize 16 16\n\nregion body\nbounds 0 0 16 16\n";
    engine::Image page(16, 16);
    page.fill({120, 200, 90, 255});
    page.saveToPng((dir / (name + ".png")).string());
}

}  // namespace creature_test
