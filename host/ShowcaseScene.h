#pragma once
// ShowcaseScene: a small scene that shows the engine working while the game itself is not linked
// in. It is not the game: a grid of coloured tiles that leans with the tilt, the title "Ossavale"
// bobbing on actions, a marker that follows one finger, sparks where a finger goes down (their
// colours from the seeded random source), two fingers scaling the title, and the back key
// spinning it and counting in the subtitle.
//
// Node names a script can tap or look for in a dump: "tiles", "tile0".."tile47", "title",
// "subtitle", "marker", "spark".
#include <map>

#include "engine/base/Vec2.h"
#include "engine/scene/Scene.h"

namespace engine {
class Label;
class Node;
class Touch;
}  // namespace engine

namespace host {

class ShowcaseScene : public engine::Scene {
public:
    static constexpr int COLUMNS = 8;
    static constexpr int ROWS = 6;

    static ShowcaseScene* create();
    bool init() override;
    std::string getDescription() const override { return "ShowcaseScene"; }

    int getBackPresses() const { return backPresses_; }

private:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    ShowcaseScene() = default;

    void addTiles();
    void addTitle();
    void listen();
    void spark(engine::Vec2 at);
    void onBack();

    engine::Node* tiles_ = nullptr;
    engine::Node* title_ = nullptr;
    engine::Label* subtitle_ = nullptr;
    engine::Node* marker_ = nullptr;
    std::map<int, engine::Vec2> fingers_;
    float pinchStartDistance_ = 0.f;
    float pinchStartScale_ = 1.f;
    int backPresses_ = 0;
};

}  // namespace host
