#pragma once
// The script of the expedition's road for end-to-end tests: from the home page to the map, the
// dig's taps, and on to the bones page.
#include <string>
#include <vector>

#include "host/ScriptLines.h"

namespace e2e {

// From the home page onto the map, when every site has popped in.
inline std::string homeToTheMap() {
    return tapNode("main_btn_ossa.png") + wait(6.5);
}
// The same from the start of a run: the splash and the home page's entrance first.
inline std::string toTheMap() {
    return wait(10) + homeToTheMap();
}
// The first dinosaur's six bone pictures, as its dig's pits show them.
inline std::vector<std::string> firstDinosaursBones() {
    std::vector<std::string> bones;
    for (int n = 1; n <= 6; ++n) bones.push_back("bone1_" + std::to_string(n) + ".png");
    return bones;
}
// Every one of `bones` dug up: each pit tapped eleven times, 0.35 s apart (a pit needs six to
// eleven; the rest are misses).
inline std::string digUp(const std::vector<std::string>& bones) {
    std::string script;
    for (const std::string& bone : bones)
        for (int tap = 0; tap < 11; ++tap) script += tapNode(bone) + wait(0.35);
    return script;
}
// The dig's applause, then its orange button and the bones page's entrance.
inline std::string onToTheBonesPage() {
    return wait(9) + tapNode("btn_orange_big.png") + wait(4);
}

}  // namespace e2e
