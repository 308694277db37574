/*
 * Walks a scene tree recursively, either to write it out as JSON or to find the node that a name
 * refers to. Both take texture and text from NodeInspector, so what a dump shows is also what a
 * search matches. They differ on hidden nodes: a dump and its count include them, a search skips
 * them with everything below.
 */
#include "host/SceneDump.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "host/NodeInspector.h"

namespace host {
namespace {

using nlohmann::ordered_json;

// Widening to double first keeps the output short: 0.1f is written as 0.1, not with the float's
// trailing digits.
double rounded(float value) { return std::round(static_cast<double>(value) * 1000.0) / 1000.0; }

engine::Rect worldBox(const engine::Node& node) {
    const engine::Size& size = node.getContentSize();
    return node.getNodeToWorldTransform().apply(engine::Rect{0.f, 0.f, size.width, size.height});
}

bool matches(const engine::Node& node, const std::string& name) {
    if (node.getName() == name) return true;
    const NodeFacts facts = NodeInspector::inspect(node);
    if (facts.hasText && facts.text == name) return true;
    if (facts.texture.empty()) return false;
    // A partial path must begin right after a slash: "1.png" matches "bones/1.png" but not
    // "bones/11.png". The size test comes first so that the index cannot wrap below zero.
    return facts.texture == name || (facts.texture.size() > name.size() && facts.texture.ends_with(name) &&
                                     facts.texture[facts.texture.size() - name.size() - 1] == '/');
}

// Drawing order: children behind (z < 0), the node, then the others.
void findIn(const engine::Node& node, const std::string& name, const engine::Node*& found) {
    if (!node.isVisible()) return;
    const auto& children = node.getChildren();
    size_t i = 0;
    // This split relies on the children being sorted by z: with -1, 0 and 2 the visit runs -1, the
    // node itself, 0, 2.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) findIn(*children[i], name, found);
    // A later match replaces an earlier one, so the search must not stop at the first hit.
    if (matches(node, name)) found = &node;
    for (; i < children.size(); ++i) findIn(*children[i], name, found);
}

}  // namespace

ordered_json SceneDump::toJson(const engine::Node& node) {
    ordered_json out;
    out["class"] = node.getDescription();
    out["name"] = node.getName();
    out["tag"] = node.getTag();
    const NodeFacts facts = NodeInspector::inspect(node);
    if (!facts.texture.empty()) out["texture"] = facts.texture;
    if (facts.hasText) out["text"] = facts.text;
    const engine::Rect box = worldBox(node);
    out["box"] = ordered_json::array(
        {rounded(box.origin.x), rounded(box.origin.y), rounded(box.size.width), rounded(box.size.height)});
    out["z"] = node.getLocalZOrder();
    out["visible"] = node.isVisible();
    out["opacity"] = node.getOpacity();
    ordered_json children = ordered_json::array();
    for (const engine::Node* child : node.getChildren()) children.push_back(toJson(*child));
    out["children"] = std::move(children);
    return out;
}

size_t SceneDump::countNodes(const engine::Node& root) {
    size_t count = 1;
    for (const engine::Node* child : root.getChildren()) count += countNodes(*child);
    return count;
}

const engine::Node* SceneDump::findFrontMost(const engine::Node& root, const std::string& name) {
    const engine::Node* found = nullptr;
    findIn(root, name, found);
    return found;
}

}  // namespace host
