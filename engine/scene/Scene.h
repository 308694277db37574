#pragma once
// Scene: the root of a node tree the director runs. Fills the window; its position is its corner.
#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string getDescription() const override { return "Scene"; }
    // A transition scene manages the lifecycle of the scenes it shows; the director leaves them to it.
    virtual bool isTransition() const { return false; }
    // The scene that is on screen once this one has been switched to: itself, or for a transition
    // the scene it brings in.
    virtual const Scene* getSceneShown() const { return this; }
};

}  // namespace engine
