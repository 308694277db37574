#pragma once
// NodeInspector: what a script and a scene dump can tell about a node beyond the Node interface:
// the texture file it shows, the text it reads and, for a skeleton, the bounds of what it draws. It looks through the
// engine's own node types (Label, Sprite when present) and through probes that higher layers add for theirs. Texture
// paths under the asset root are given relative to it, so dumps repeat across machines.
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Rect.h"

namespace engine {
class Node;
}

namespace host {

struct NodeFacts {
    std::string texture;  // empty: none
    std::string text;     // empty: none
    bool hasText = false; // a label with an empty text still has text
    // What the node draws, in its own space, for nodes whose content size says nothing of it
    // (an animated skeleton); none: the content rectangle.
    std::optional<engine::Rect> drawnBounds;
};

class NodeInspector {
public:
    // Fills what it knows about `node`; a probe leaves fields it does not know alone.
    using Probe = std::function<void(const engine::Node& node, NodeFacts& facts)>;

    static NodeFacts inspect(const engine::Node& node);
    static void addProbe(Probe probe);
    // The asset-relative form of a texture path.
    static std::string assetRelative(const std::string& path);
};

}  // namespace host
