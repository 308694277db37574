#pragma once
// HostBridge: the platform bridge as this host answers it, and a script's answers for it. When the
// framework (KORVO) is linked in, install() makes KORVO_BridgeDesktop the game's bridge: the app
// version of the run, photos saved as PNG files, web addresses opened in the browser when there is
// a window. Without the framework every call does nothing.
//
// A script's {"answer": {...}} is one of
//   {"request": 6, "result": 600}          a late answer from the platform (KORVO_Bridge::setResponse)
//   {"photos": "granted"}         the person's choice in the system's permission dialogue:
//                                          "granted", "denied" or "ask" (not asked yet)
//   {"camera": "granted"}                  the same for the camera (not asked yet at start)
//   {"ar": true}                           the device supports augmented reality (false at start)
//   {"resources": true}                    the on-demand resource packs are there (false at start)
// Anything else is refused with a message, which stops the script.
#include <string>

#include <nlohmann/json.hpp>

#include "host/HostContext.h"

namespace host {

class HostBridge {
public:
    static void install(const HostContext& context, const std::string& photosDirectory, bool window);
    static void uninstall();
    static bool answer(const nlohmann::json& answer, std::string& error);
};

}  // namespace host
