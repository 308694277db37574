/*
 * Finds fixtures by a path set at build time and turns them into text or parsed data, so that
 * tests do not depend on the working directory.
 */
#pragma once
// Reading the small hand-made skeletons under tests/skeleton/fixtures.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/base/Log.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJson.h"

namespace skeleton::test {

inline std::string fixturePath(const std::string& name) {
    return std::string(OSSAVALE_SOURCE_DIR) + "/tests/skeleton/fixtures/" + name;
}

inline std::string readFixture(const std::string& name) {
    std::ifstream in(fixturePath(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// EXPECT, because ASSERT cannot be used in a function that returns a value; callers have to check
// the result for null themselves.
inline std::shared_ptr<SkeletonData> loadFixture(const std::string& name, const Atlas* atlas = nullptr) {
    std::string text = readFixture(name);
    engine::Log::Capture log;
    std::shared_ptr<SkeletonData> data = SkeletonJson::parse(text, name, atlas);
    EXPECT_TRUE(data) << name << ": " << (log.lines().empty() ? "" : log.lines().front());
    return data;
}

}  // namespace skeleton::test
