// One frame of updates (the director's scheduler tick, no drawing) for a scene of 2,000 nodes each
// running one action: the load of a busy page with every piece wobbling, fading or bobbing.
// The actions repeat forever, so every frame steps all 2,000 and the state stays steady.
#include <benchmark/benchmark.h>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseElastic.h"
#include "engine/actions/EaseRate.h"
#include "engine/actions/EaseSine.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace {

using namespace engine;

constexpr int kGroups = 40;
constexpr int kNodesPerGroup = 49;  // 40 groups + 1,960 pieces = 2,000 nodes, one action each

// The kinds of action a page runs, each made to repeat; `i` varies the durations so that rounds
// end on different frames.
ActionInterval* oneRound(int i, int& callbacks) {
    const float d = 0.4f + 0.05f * static_cast<float>(i % 13);
    switch (i % 5) {
        case 0:
            return Sequence::create(MoveBy::create(d, {10.f, 0.f}), MoveBy::create(d, {-10.f, 0.f}));
        case 1:
            return Sequence::create(EaseInOut::create(ScaleTo::create(d, 1.2f), 2.f),
                                    EaseInOut::create(ScaleTo::create(d, 1.f), 2.f));
        case 2:
            return Spawn::create(RotateBy::create(d, 30.f),
                                 Sequence::create(EaseSineInOut::create(FadeTo::create(d / 2, 100)),
                                                  EaseSineInOut::create(FadeTo::create(d / 2, 255))));
        case 3:
            return Sequence::create(DelayTime::create(d), CallFunc::create([&callbacks] { ++callbacks; }));
        default:
            return Sequence::create(EaseElasticOut::create(MoveBy::create(d, {0.f, 5.f}), 0.3f),
                                    MoveBy::create(d, {0.f, -5.f}));
    }
}

void BM_ActionFrame2000Nodes(benchmark::State& state) {
    Director::reset();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    int callbacks = 0;
    int made = 0;
    for (int g = 0; g < kGroups; ++g) {
        Node* group = Node::create();
        scene->addChild(group);
        group->runAction(RepeatForever::create(oneRound(made++, callbacks)));
        for (int i = 0; i < kNodesPerGroup; ++i) {
            Node* piece = Node::create();
            group->addChild(piece);
            piece->runAction(RepeatForever::create(oneRound(made++, callbacks)));
        }
    }
    Scheduler* scheduler = director->getScheduler();
    for (int i = 0; i < 10; ++i) scheduler->update(1.f / 60.f);  // past the first step of every action
    for (auto _ : state) scheduler->update(1.f / 60.f);
    benchmark::DoNotOptimize(callbacks);
    state.counters["nodes"] = kGroups * (kNodesPerGroup + 1);
    state.counters["actions"] = static_cast<double>(made);
    Director::reset();
}
BENCHMARK(BM_ActionFrame2000Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace
