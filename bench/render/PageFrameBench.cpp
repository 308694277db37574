// One 1920x1080 frame of a scene shaped like a game page: a full-window background picture, 60
// sprites from 4 textures (turning, as decorations do), 10 labels (some wrapped, some with a
// shadow or an outline), a stencil clipping node with an alpha threshold and a smoke particle
// system (200 smoke puffs, 120 to 180 points wide: about twice the window's area in overdraw).
// Each iteration is a whole director frame (scheduler, particles, drawing) finished on the
// GPU (glFinish), so the time is the frame time. The empty frame (a scene with nothing in it) is
// the floor: clearing and presenting a 1920x1080 target.
// Run headless with SDL_VIDEODRIVER=offscreen (EGL on llvmpipe), in a Release build.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "bench/BenchContext.h"
#include "engine/base/Random.h"
#include "engine/clipping/ClippingNode.h"
#include "engine/label/FontLibrary.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSmoke.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

namespace {

constexpr int WIDTH = 1920, HEIGHT = 1080;
constexpr float FRAME = 1.f / 60.f;

engine::Image backgroundPicture() {
    engine::Image image(WIDTH, HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            image.setPixel(
                x, y,
                {static_cast<uint8_t>(90 + y * 120 / HEIGHT), static_cast<uint8_t>(160 + x * 60 / WIDTH), 220, 255});
    return image;
}

engine::Image disc(int size, engine::Color4B color) {
    engine::Image image(size, size);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            engine::Color4B c = color;
            c.a = static_cast<uint8_t>(std::clamp((r - d) * 255.f, 0.f, 255.f));
            image.setPixel(x, y, c);
        }
    return image;
}

const char* const TEXTS[10] = {
    "Dinosauri",
    "Il tirannosauro era un grande predatore del Cretaceo.",
    "Динозавры жили миллионы лет назад.",
    "恐龙化石",
    "Los dinosaurios ponían huevos.",
    "Δεινόσαυροι",
    "きょうりゅう",
    "Die Knochen liegen tief in der Erde.",
    "공룡",
    "Touch the bones to dig them out!",
};

// Builds the page; returns the sprites that turn every frame.
std::vector<engine::Sprite*> buildPage(engine::Scene& scene, bool particles) {
    std::vector<engine::Sprite*> turning;
    auto* background = engine::Sprite::createWithTexture(engine::Texture2D::create(backgroundPicture()));
    background->setAnchorPoint({0.f, 0.f});
    scene.addChild(background, -1);

    static const engine::Color4B colors[4] = {
        {230, 80, 60, 255}, {60, 180, 90, 255}, {70, 110, 230, 255}, {240, 200, 60, 255}};
    std::array<engine::Texture2D*, 4> textures{};
    for (size_t t = 0; t < textures.size(); ++t) textures[t] = engine::Texture2D::create(disc(96, colors[t]));
    for (int i = 0; i < 60; ++i) {
        auto* sprite = engine::Sprite::createWithTexture(textures[static_cast<size_t>(i / 15)]);
        sprite->setPosition(80.f + static_cast<float>((i * 157) % 1760), 80.f + static_cast<float>((i * 89) % 920));
        sprite->setScale(0.6f + static_cast<float>(i % 5) * 0.2f);
        scene.addChild(sprite);
        turning.push_back(sprite);
    }

    for (int i = 0; i < 10; ++i) {
        const bool wrapped = i % 3 == 1;
        auto* label = engine::Label::createWithSystemFont(TEXTS[i], "Andika", 28.f + static_cast<float>(i % 4) * 8.f,
                                                          engine::Size{wrapped ? 420.f : 0.f, 0.f},
                                                          engine::TextHAlignment::Center);
        if (!label) continue;
        label->setTextColor({255, 255, 240, 255});
        if (i % 2 == 0) label->enableShadow({0, 0, 0, 100}, {-2.f, -2.f});
        if (i % 4 == 3) label->enableOutline({90, 40, 0, 255}, 2);
        label->setPosition(200.f + static_cast<float>(i % 5) * 380.f, 300.f + static_cast<float>(i / 5) * 500.f);
        scene.addChild(label, 2);
    }

    auto* stencil = engine::Sprite::createWithTexture(engine::Texture2D::create(disc(384, {255, 255, 255, 255})));
    auto* clip = engine::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(960.f, 540.f);
    auto* inside = engine::Sprite::createWithTexture(engine::Texture2D::create(disc(640, {250, 120, 200, 255})));
    clip->addChild(inside);
    scene.addChild(clip, 1);

    if (particles) {
        auto* smoke = engine::ParticleSmoke::createWithTotalParticles(200);
        smoke->setPosition(1500.f, 200.f);
        smoke->setScale(2.f);
        scene.addChild(smoke, 3);
    }
    return turning;
}

void runFrames(benchmark::State& state, bool page, bool particles) {
    auto context = benchContext(state, WIDTH, HEIGHT);
    if (!context) return;
    engine::Director::reset();
    engine::Random::seedAll(1);
    {
        engine::Renderer renderer;
        renderer.setScreenTarget(WIDTH, HEIGHT, {static_cast<float>(WIDTH), static_cast<float>(HEIGHT)});
        engine::SceneRenderer sceneRenderer(renderer);
        engine::Director* director = engine::Director::getInstance();
        director->setWinSize({static_cast<float>(WIDTH), static_cast<float>(HEIGHT)});
        director->setRenderer(&renderer);
        director->setDrawHook([&](engine::Scene& scene) { sceneRenderer.draw(scene); });

        engine::Scene* scene = engine::Scene::create();
        std::vector<engine::Sprite*> turning;
        if (page) turning = buildPage(*scene, particles);
        director->runWithScene(scene);
        // Warm up: fill the smoke, make the label textures, settle the driver.
        for (int i = 0; i < 300; ++i) director->mainLoop(FRAME);
        glFinish();

        for (auto _ : state) {
            for (size_t i = 0; i < turning.size(); ++i)
                turning[i]->setRotation(turning[i]->getRotation() + 0.5f + static_cast<float>(i % 3));
            director->mainLoop(FRAME);
            context->swapBuffers();
            glFinish();
        }
        state.counters["draw_calls"] = renderer.getLastFrameStats().drawCalls;
        state.counters["vertices"] = renderer.getLastFrameStats().vertices;
        director->setDrawHook({});
        director->setRenderer(nullptr);
        engine::Director::reset();
    }
    engine::FontLibrary::getInstance().clear();
}

// Argument 1: the whole page; 0: the page without its smoke, to show what the particles cost.
void BM_PageFrame1080p(benchmark::State& state) {
    runFrames(state, true, state.range(0) != 0);
}
void BM_EmptyFrame1080p(benchmark::State& state) {
    runFrames(state, false, false);
}

}  // namespace

BENCHMARK(BM_PageFrame1080p)->ArgName("particles")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyFrame1080p)->Unit(benchmark::kMillisecond)->UseRealTime();
