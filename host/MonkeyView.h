#pragma once
// MonkeyView: what the soak monkey sees of the running scene before each event: the world boxes
// of the visible things that take touches (nodes with a touch listener that would be called, and
// the enabled items of a menu instead of the whole menu), a parental gate's number buttons with
// the right one, and whether input is on.
#include <optional>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"

namespace host {

struct MonkeyView {
    engine::Size world;
    std::vector<engine::Rect> touchables;  // world boxes, front-most last
    // A gate on screen: its number buttons, and the index of the right one among them.
    std::vector<engine::Rect> gateButtons;
    std::optional<size_t> gateAnswer;
    bool inputEnabled = true;

    // The director's running scene as it stands now.
    static MonkeyView look();
};

}  // namespace host
