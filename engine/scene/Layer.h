#pragma once
// Layer: a window-sized node that groups a page's content; its position is its corner.
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string getDescription() const override { return "Layer"; }
};

}  // namespace engine
