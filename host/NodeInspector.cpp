/*
 * Gathers what can be told about a node from its concrete type. inspect() tries the known types
 * with dynamic_cast, so derived classes match too, and then runs the added probes on the same
 * NodeFacts. The probe list is shared by the whole program and is used in the order of adding.
 */
#include "host/NodeInspector.h"

#include <vector>

#include "engine/label/Label.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"

#if OSSAVALE_HAS_KORVO
#include "KORVO/KORVO_SkeletonNode.h"
#include "skeleton/SkeletonNode.h"
#endif

namespace host {
namespace {
// Built at the first call, so a probe may be added even while other static objects are being set
// up.
std::vector<NodeInspector::Probe>& probes() {
    static std::vector<NodeInspector::Probe> list;
    return list;
}
}  // namespace

void NodeInspector::addProbe(Probe probe) { probes().push_back(std::move(probe)); }

std::string NodeInspector::assetRelative(const std::string& path) {
    const std::string& root = engine::FileUtils::getInstance().getAssetRoot();
    // A path equal to the root stays whole, as nothing would be left of it. With the root
    // "/data/", "/data/ui/a.png" becomes "ui/a.png".
    if (!root.empty() && path.size() > root.size() && path.starts_with(root)) return path.substr(root.size());
    return path;
}

NodeFacts NodeInspector::inspect(const engine::Node& node) {
    NodeFacts facts;
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        if (const engine::Texture2D* texture = sprite->getTexture()) facts.texture = assetRelative(texture->getPath());
    }
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
        facts.text = label->getString();
        facts.hasText = true;
    }
#if OSSAVALE_HAS_KORVO
    if (const auto* skeletonNode = dynamic_cast<const skeleton::SkeletonNode*>(&node)) {
        facts.drawnBounds = skeletonNode->getSkeleton().getBounds();
    } else if (const auto* character = dynamic_cast<const KORVO_SkeletonNode*>(&node)) {
        // The character's one child is its skeleton: its bounds in the character's space.
        if (const skeleton::SkeletonNode* inner = character->getSkeleton()) facts.drawnBounds = inner->getBoundingBox();
    }
#endif
    // Run last, so a probe sees the facts found above and may replace them.
    for (const Probe& probe : probes()) probe(node, facts);
    return facts;
}

}  // namespace host
