#pragma once
// SceneDump: the scene tree as JSON, for {"dump"} and for finding nodes by what they show.
// Each node, children in drawing order (z-order, then insertion):
//   {"class": "Sprite", "name": "", "tag": -1, "texture": "bones/1.png", "text": "...",
//    "box": [x, y, width, height], "z": 0, "visible": true, "opacity": 255, "children": [...]}
// "class" is getDescription(); "texture" and "text" appear only for nodes that have them;
// "box" is the content rectangle in world points (origin bottom-left), rounded to 1/1000, where it
// is on screen; for a skeleton (and a character holding one) the bounds of what it draws now. A transition has a
// "progress" (0 to 1) and, first among its children, the scene going out and the one coming in, in drawing order, each
// with "transition": "out" or "in" and "shown": whether the transition draws it at this moment; their boxes are where
// the effect draws them.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Rect.h"

namespace engine {
class Node;
}

namespace host {

class SceneDump {
public:
    static nlohmann::ordered_json toJson(const engine::Node& root);
    // The node's "box", unrounded (outside a transition): where a script taps it.
    static engine::Rect worldBoxOf(const engine::Node& node);
    // How many nodes a dump of `root` holds.
    static size_t countNodes(const engine::Node& root);
    // The front-most (last drawn) node that is visible with all its ancestors and whose name,
    // texture file (as dumped, or its last path parts) or label text equals `name`; or null.
    static const engine::Node* findFrontMost(const engine::Node& root, const std::string& name);
};

}  // namespace host
