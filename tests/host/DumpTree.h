#pragma once
// Looking things up in a scene dump (the JSON tree a run's "dump" command writes): a node's
// children, the first node in drawing order with a texture or a name, and a node's centre.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/ScriptLines.h"

namespace e2e {

inline const nlohmann::json& childrenOf(const nlohmann::json& node) {
    static const nlohmann::json none = nlohmann::json::array();
    return node.is_object() && node.contains("children") ? node["children"] : none;
}
// Visits `node` and all below it, in drawing order.
inline void eachNode(const nlohmann::json& node, const std::function<void(const nlohmann::json&)>& visit) {
    visit(node);
    for (const nlohmann::json& child : childrenOf(node)) eachNode(child, visit);
}
// The first node, in drawing order, that `is` holds for; null when there is none.
inline const nlohmann::json* firstWhere(const nlohmann::json& tree,
                                        const std::function<bool(const nlohmann::json&)>& is) {
    if (!tree.is_object()) return nullptr;
    if (is(tree)) return &tree;
    for (const nlohmann::json& child : childrenOf(tree))
        if (const nlohmann::json* found = firstWhere(child, is)) return found;
    return nullptr;
}
// The first node drawing `texture`.
inline const nlohmann::json* withTexture(const nlohmann::json& tree, const std::string& texture) {
    return firstWhere(tree, [&](const nlohmann::json& node) { return node.value("texture", "") == texture; });
}
// The first node of that name.
inline const nlohmann::json* named(const nlohmann::json& tree, const std::string& name) {
    return firstWhere(tree, [&](const nlohmann::json& node) { return node.value("name", "") == name; });
}
inline Point centreOf(const nlohmann::json& node) {
    const nlohmann::json& b = node["box"];
    return {b[0].get<double>() + b[2].get<double>() / 2, b[1].get<double>() + b[3].get<double>() / 2};
}

}  // namespace e2e
