/*
 * Describes a node tree as JSON and answers questions about it: a node's box, the number of nodes,
 * and the front-most match for a name. The dump and the count also go into the two scenes of a
 * transition, which scenesUnder() supplies with their place on the screen. Facts beyond the Node
 * interface come from NodeInspector, so boxes, texts and textures follow its rules and its probes.
 */
#include "host/SceneDump.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/transitions/TransitionScene.h"
#include "host/NodeInspector.h"

namespace host {
namespace {

using nlohmann::ordered_json;

// Widened before rounding, so that 0.1f is written as 0.1 and not with its float error.
double rounded(float value) { return std::round(static_cast<double>(value) * 1000.0) / 1000.0; }

// `screen` places the node's world on the screen: the identity, except for the scenes a
// transition draws through its effect.
engine::Rect worldBox(const engine::Node& node, const NodeFacts& facts, const engine::AffineTransform& screen) {
    const engine::Size& size = node.getContentSize();
    const engine::Rect local = facts.drawnBounds.value_or(engine::Rect{0.f, 0.f, size.width, size.height});
    return (screen * node.getNodeToWorldTransform()).apply(local);
}

// One scene of a transition as it stands now. The scene is not owned, so use the entry while the
// transition still holds it.
struct SceneUnder {
    const engine::Scene* scene;
    const char* role;  // "out" or "in"
    bool shown;
    engine::AffineTransform screen;
};

// The two scenes a transition draws, in drawing order; none for any other node.
std::vector<SceneUnder> scenesUnder(const engine::Node& node, const engine::AffineTransform& screen) {
    const auto* transition = dynamic_cast<const engine::TransitionScene*>(&node);
    if (!transition) return {};
    const engine::AffineTransform here = screen * transition->getNodeToWorldTransform();
    std::vector<SceneUnder> scenes;
    // Outgoing first suits an incoming scene drawn on top; otherwise the list is turned round
    // below. A scene that is not there is skipped, while a hidden one is kept with `shown` false.
    for (const bool incoming : {false, true}) {
        const engine::Scene* scene = incoming ? transition->getInScene() : transition->getOutScene();
        if (!scene) continue;
        scenes.push_back({scene, incoming ? "in" : "out", transition->isSceneShown(incoming),
                          here * transition->getSceneTransform(incoming)});
    }
    if (!transition->isIncomingSceneOnTop()) std::reverse(scenes.begin(), scenes.end());
    return scenes;
}


// A name matches the node's name, its whole text, or its texture path. A path may also match by
// its end, but from a folder boundary: "a.png" fits "ui/a.png" and not "ui/ba.png".
bool matches(const engine::Node& node, const std::string& name) {
    if (node.getName() == name) return true;
    const NodeFacts facts = NodeInspector::inspect(node);
    if (facts.hasText && facts.text == name) return true;
    if (facts.texture.empty()) return false;
    return facts.texture == name || (facts.texture.size() > name.size() && facts.texture.ends_with(name) &&
                                     facts.texture[facts.texture.size() - name.size() - 1] == '/');
}

// Drawing order: children behind (z < 0), the node, then the others.
void findIn(const engine::Node& node, const std::string& name, const engine::Node*& found) {
    // A hidden node hides its whole subtree from the search.
    if (!node.isVisible()) return;
    const auto& children = node.getChildren();
    size_t i = 0;
    // Stops at the first child whose z is not negative, so it relies on getChildren() listing the
    // negative ones first.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) findIn(*children[i], name, found);
    // A later match replaces an earlier one, so what is left at the end is the match drawn last,
    // in front of the others.
    if (matches(node, name)) found = &node;
    for (; i < children.size(); ++i) findIn(*children[i], name, found);
}

// The keys keep the order in which they are set here, so moving a line changes the text of the
// dump.
ordered_json dumpNode(const engine::Node& node, const engine::AffineTransform& screen) {
    ordered_json out;
    out["class"] = node.getDescription();
    out["name"] = node.getName();
    out["tag"] = node.getTag();
    const NodeFacts facts = NodeInspector::inspect(node);
    if (!facts.texture.empty()) out["texture"] = facts.texture;
    if (facts.hasText) out["text"] = facts.text;
    const engine::Rect box = worldBox(node, facts, screen);
    out["box"] = ordered_json::array(
        {rounded(box.origin.x), rounded(box.origin.y), rounded(box.size.width), rounded(box.size.height)});
    out["z"] = node.getLocalZOrder();
    out["visible"] = node.isVisible();
    out["opacity"] = node.getOpacity();
    if (const auto* transition = dynamic_cast<const engine::TransitionScene*>(&node)) {
        out["progress"] = rounded(transition->getProgress());
    }
    ordered_json children = ordered_json::array();
    // Under a transition, the scene going out and the one coming in, as they are drawn now.
    for (const SceneUnder& under : scenesUnder(node, screen)) {
        // under.screen already holds the outer placement and the transition's effect, and it is
        // passed down to the nodes of that scene.
        ordered_json scene = dumpNode(*under.scene, under.screen);
        scene["transition"] = under.role;
        scene["shown"] = under.shown;
        children.push_back(std::move(scene));
    }
    // The same `screen` serves the children, because each node's world transform already includes
    // its parents.
    for (const engine::Node* child : node.getChildren()) children.push_back(dumpNode(*child, screen));
    out["children"] = std::move(children);
    return out;
}

}  // namespace

ordered_json SceneDump::toJson(const engine::Node& node) {
    return dumpNode(node, engine::AffineTransform::identity());
}

// Uses the identity for the screen, so the effect of a transition around the node is not counted
// in.
engine::Rect SceneDump::worldBoxOf(const engine::Node& node) {
    return worldBox(node, NodeInspector::inspect(node), engine::AffineTransform::identity());
}

// Counts hidden nodes too and visits the same nodes as dumpNode(), so the result is the number of
// node objects in a dump. The transform does not matter here, as just the scene pointers are used.
size_t SceneDump::countNodes(const engine::Node& root) {
    size_t count = 1;
    for (const SceneUnder& under : scenesUnder(root, engine::AffineTransform::identity())) {
        count += countNodes(*under.scene);
    }
    for (const engine::Node* child : root.getChildren()) count += countNodes(*child);
    return count;
}

// Returns null when no visible node matches; otherwise the node still belongs to the scene.
const engine::Node* SceneDump::findFrontMost(const engine::Node& root, const std::string& name) {
    const engine::Node* found = nullptr;
    findIn(root, name, found);
    return found;
}

}  // namespace host
