/*
 * Gives the script's own words for command kinds and touch phases, so that messages can use the
 * terms a script's author typed.
 */
#include "host/ScriptCommand.h"

namespace host {

const char* kindName(ScriptCommand::Kind kind) {
    using Kind = ScriptCommand::Kind;
    switch (kind) {
        case Kind::Wait: return "wait";
        case Kind::Tap: return "tap";
        // Shares its word with Tap because both are written under the "tap" key; the name alone
        // does not tell them apart.
        case Kind::TapNode: return "tap";
        case Kind::Drag: return "drag";
        case Kind::Touch: return "touch";
        case Kind::Pinch: return "pinch";
        case Kind::Key: return "key";
        case Kind::Tilt: return "tilt";
        case Kind::Background: return "background";
        case Kind::Foreground: return "foreground";
        case Kind::Shot: return "shot";
        case Kind::Dump: return "dump";
        case Kind::Answer: return "answer";
        case Kind::Quit: return "quit";
    }
    // Reached only by a value outside the enumerators, since the cases above cover them all.
    return "?";
}

const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "down";
        case TouchPhase::Moved: return "move";
        case TouchPhase::Ended: return "up";
        case TouchPhase::Cancelled: return "cancel";
    }
    return "?";
}

}  // namespace host
