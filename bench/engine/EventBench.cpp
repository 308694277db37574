// Dispatch of one touch to 500 listeners ordered by the scene graph, none of which claims it, so
// every one is asked: the worst case for a page full of touch objects.
#include <benchmark/benchmark.h>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/TouchInput.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

constexpr int kListeners = 500;

// A scene of 50 layers of 10 nodes, each node with a declining one-by-one listener.
Scene* buildScene(int& asked) {
    Director::reset();
    Scene* scene = Scene::create();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (int layer = 0; layer < kListeners / 10; ++layer) {
        Node* parent = Node::create();
        scene->addChild(parent, layer % 3);
        for (int i = 0; i < 10; ++i) {
            Node* node = Node::create();
            parent->addChild(node, i % 4 - 1);
            auto* listener = EventListenerTouchOneByOne::create();
            listener->setSwallowTouches(true);
            listener->onTouchBegan = [&asked](Touch*, Event*) {
                ++asked;
                return false;
            };
            dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        }
    }
    Director::getInstance()->runWithScene(scene);
    return scene;
}

void BM_TouchTo500SceneGraphListeners(benchmark::State& state) {
    int asked = 0;
    buildScene(asked);
    TouchInput input;
    input.touchDown(0, {1.f, 1.f});  // sorts once
    input.touchUp(0, {1.f, 1.f});
    for (auto _ : state) {
        input.touchDown(0, {1.f, 1.f});
        input.touchUp(0, {1.f, 1.f});
    }
    benchmark::DoNotOptimize(asked);
    state.counters["listeners_asked_per_tap"] =
        static_cast<double>(asked) / static_cast<double>(state.iterations() + 1);
    Director::reset();
}
BENCHMARK(BM_TouchTo500SceneGraphListeners);

// The same after every tap moves a node, so the draw order is walked again for each touch.
void BM_TouchTo500ListenersAfterReorder(benchmark::State& state) {
    int asked = 0;
    Scene* scene = buildScene(asked);
    TouchInput input;
    Node* moving = scene->getChildren().front();
    int z = 0;
    for (auto _ : state) {
        scene->reorderChild(moving, (z++) % 5);
        input.touchDown(0, {1.f, 1.f});
        input.touchUp(0, {1.f, 1.f});
    }
    benchmark::DoNotOptimize(asked);
    Director::reset();
}
BENCHMARK(BM_TouchTo500ListenersAfterReorder);

}  // namespace
