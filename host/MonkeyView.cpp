/*
 * Turns the running scene into the flat lists of boxes that the monkey chooses from. look() lays
 * the node tree out in drawing order, then keeps the nodes that the dispatcher names as touch
 * targets and that are visible and on screen. A second pass looks for a gate among the same nodes.
 * The order of touchables matters to the caller, which favours the end of the list as the front.
 */
#include "host/MonkeyView.h"

#include <algorithm>
#include <unordered_set>

#include "engine/events/EventDispatcher.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#if OSSAVALE_HAS_KORVO
#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_KidsControlPopUp.h"
#endif

namespace host {
namespace {

engine::Rect worldBox(const engine::Node& node) {
    const engine::Size& size = node.getContentSize();
    return node.getNodeToWorldTransform().apply(engine::Rect{0.f, 0.f, size.width, size.height});
}

// Visible with all its ancestors, up to the scene.
bool shown(const engine::Node* node, const engine::Scene& scene) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
        if (node == &scene) return true;
    }
    // The scene was not among the ancestors, so the node is not part of what is running.
    return false;
}

// A box partly on screen counts; one that is empty or just touches an edge does not. In a world
// 1024 wide, a box starting at x 1024 is out.
bool onScreen(const engine::Rect& box, const engine::Size& world) {
    return box.size.width > 0.f && box.size.height > 0.f && box.getMaxX() > 0.f && box.getMaxY() > 0.f &&
           box.getMinX() < world.width && box.getMinY() < world.height;
}

// The scene's nodes in drawing order, so that later boxes lie in front.
void inDrawingOrder(engine::Node& node, std::vector<engine::Node*>& out) {
    out.push_back(&node);
    // Sorts a copy, leaving the scene's own child list as it is. The stable sort keeps siblings
    // with equal z in their list order.
    std::vector<engine::Node*> children = node.getChildren();
    std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    for (engine::Node* child : children) inDrawingOrder(*child, out);
}

}  // namespace

MonkeyView MonkeyView::look() {
    MonkeyView view;
    engine::Director& director = *engine::Director::getInstance();
    view.world = director.getWinSize();
    engine::EventDispatcher& dispatcher = *director.getEventDispatcher();
    view.inputEnabled = dispatcher.isEnabled();
    engine::Scene* scene = director.getRunningScene();
    // The world size and input state are already set, so the monkey can still tap anywhere.
    if (!scene) return view;

    const std::vector<engine::Node*> targetList = dispatcher.getTouchTargets();
    // A set for quick lookup: the dispatcher's order is not used, since the order of the boxes
    // comes from the drawing order.
    const std::unordered_set<engine::Node*> targets(targetList.begin(), targetList.end());
    std::vector<engine::Node*> nodes;
    inDrawingOrder(*scene, nodes);
    for (engine::Node* node : nodes) {
        if (!targets.count(node) || !shown(node, *scene)) continue;
        if (auto* menu = dynamic_cast<engine::Menu*>(node)) {
            if (!menu->isEnabled()) continue;
            for (engine::Node* child : menu->getChildren()) {
                auto* item = dynamic_cast<engine::MenuItem*>(child);
                // The item's own flag is enough here, as the menu and its ancestors were found
                // visible above.
                if (item && item->isEnabled() && item->isVisible() && onScreen(worldBox(*item), view.world))
                    view.touchables.push_back(worldBox(*item));
            }
            continue;
        }
        if (onScreen(worldBox(*node), view.world)) view.touchables.push_back(worldBox(*node));
    }

#if OSSAVALE_HAS_KORVO
    for (engine::Node* node : nodes) {
        const auto* gate = dynamic_cast<const KORVO_KidsControlPopUp*>(node);
        if (!gate || !shown(gate, *scene)) continue;
        // Starts afresh for each gate shown, so the last one in drawing order is the one answered.
        view.gateButtons.clear();
        view.gateAnswer.reset();
        for (int k = 1; k <= 9; ++k) {
            const KORVO_Button* button = gate->getNumberButton(k);
            if (!button) continue;
            // The index the button is about to get. If button 3 is missing and the answer is 5,
            // buttons 1, 2 and 4 come first and the index is 3.
            if (k == gate->getAnswer()) view.gateAnswer = view.gateButtons.size();
            view.gateButtons.push_back(worldBox(*button));
        }
    }
#endif
    return view;
}

}  // namespace host
