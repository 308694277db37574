#pragma once
// Shared fixture for pixel tests of anything that draws. One hidden GL window serves the whole test
// program (made on first use; ctest runs with SDL_VIDEODRIVER=offscreen, so it is EGL on llvmpipe
// with an 8-bit stencil buffer). Every test gets a fresh director and a fresh renderer whose screen
// target shows world points 1:1 on a kWidth x kHeight pixel area, and starts with empty caches.
//
//     class SpriteTest : public GLTestContext {};
//     TEST_F(SpriteTest, Draws) {
//         auto* scene = engine::Scene::create();
//         ...
//         drawFrame(*scene);
//         EXPECT_TRUE(colorNear(pixel(10, 10), {255, 0, 0, 255}));
//     }
//
// pixel(x, y) counts from the bottom-left, like world coordinates.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/sprite/TextureCache.h"

class GLTestContext : public ::testing::Test {
public:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 128;

    // The process's GL context, or nullptr when none can be made (the test then fails in SetUp).
    static engine::GLContext* context() {
        static engine::GLContext* shared = [] {
            engine::GLContextDesc desc;
            desc.width = kWidth;
            desc.height = kHeight;
            desc.title = "tests";
            // Lives until the process ends: tearing EGL down during static destruction is fragile.
            return engine::GLContext::create(desc).release();
        }();
        return shared;
    }

    // Per-channel comparison with a tolerance, printing both colours on failure.
    static ::testing::AssertionResult colorNear(engine::Color4B actual, engine::Color4B expected, int tolerance = 3) {
        auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
        if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
            off(actual.a, expected.a))
            return ::testing::AssertionFailure() << "got " << describe(actual) << ", expected " << describe(expected)
                                                 << " (tolerance " << tolerance << ")";
        return ::testing::AssertionSuccess();
    }
    static std::string describe(engine::Color4B c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
               std::to_string(c.a) + ")";
    }

protected:
    void SetUp() override {
        ASSERT_NE(context(), nullptr) << "no GL context (is SDL_VIDEODRIVER=offscreen set?)";
        context()->makeCurrent();
        engine::Director::reset();
        renderer_ = std::make_unique<engine::Renderer>();
        renderer_->setScreenTarget(kWidth, kHeight, {static_cast<float>(kWidth), static_cast<float>(kHeight)});
        engine::Director::getInstance()->setWinSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        engine::Director::getInstance()->setRenderer(renderer_.get());
    }

    void TearDown() override {
        if (!renderer_) return;
        engine::AnimationCache::getInstance().removeAllAnimations();
        engine::SpriteFrameCache::getInstance().removeAllSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::Director::getInstance()->setRenderer(nullptr);
        engine::Director::reset();
        renderer_.reset();
    }

    engine::Renderer& renderer() { return *renderer_; }

    // One frame of `root` drawn from the world's origin over a clear of `background`.
    void drawFrame(engine::Node& root, engine::Color4F background = {0.f, 0.f, 0.f, 1.f}) {
        renderer_->beginFrame();
        renderer_->clear(background);
        root.visit(*renderer_, engine::AffineTransform::identity(), 0);
        renderer_->endFrame();
    }

    // The screen pixel at (x, y) from the bottom-left, as stored (premultiplied).
    engine::Color4B pixel(int x, int y) { return renderer_->readPixels(x, y, 1, 1).pixel(0, 0); }
    engine::Image screen() { return renderer_->readPixels(0, 0, kWidth, kHeight); }

    // A texture of one colour (straight alpha), autoreleased.
    static engine::Texture2D* solidTexture(engine::Color4B color, int width = 8, int height = 8) {
        engine::Image image(width, height);
        image.fill(color);
        return engine::Texture2D::create(image);
    }

    // A sprite of one colour covering (x, y)-(x + w, y + h), autoreleased.
    static engine::Sprite* block(engine::Color4B color, float x, float y, int w, int h) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(solidTexture(color, w, h));
        sprite->setAnchorPoint({0.f, 0.f});
        sprite->setPosition(x, y);
        return sprite;
    }

    // A picture of solid colour, as a file in the test's temporary folder.
    std::string writePicture(const std::string& name, int width, int height, engine::Color4B color) {
        engine::Image image(width, height);
        image.fill(color);
        const std::string path = temporaryPath(name);
        EXPECT_TRUE(image.saveToPng(path));
        return path;
    }
    // In a folder of this process's own: tests run in parallel and would otherwise write the same
    // files at once.
    std::string temporaryPath(const std::string& name) const {
        const std::string folder = ::testing::TempDir() + "ossavale-render-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(folder);
        return folder + "ossavale-render-" + name;
    }

private:
    std::unique_ptr<engine::Renderer> renderer_;
};
