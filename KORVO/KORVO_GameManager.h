#pragma once
// KORVO_GameManager: the framework's base of the game's state singleton, with the helpers every
// page shares: the version number of a version text and the aspect class of the window.
//
// The framework reaches the game's scene factory through it: the game's manager installs itself
// with setShared() when it is made, and the frame (the splash, the pages) calls getScene() and
// getMainScene() on shared() without knowing the game's page classes.
#include <string>

#include "engine/base/Size.h"

namespace engine {
class Scene;
}

class KORVO_GameManager {
public:
    virtual ~KORVO_GameManager() = default;

    // The game's manager, or null before the game made it.
    static KORVO_GameManager* shared();
    static void setShared(KORVO_GameManager* manager);

    // A new scene holding a fresh page of that type, or null (bad type, failed set-up).
    virtual engine::Scene* getScene(int sceneType, bool animateOnEnter) = 0;
    // The scene type shown after the splash and reached by the default back action.
    virtual int getMainScene() const = 0;

    // "1.0" -> 100, "1.2.9" -> 129, "2.0" -> 200; 0 when the text does not start with a digit.
    static int getVersionNumber(const std::string& text);

    // Long side over short side: "_4_3" below 1.43, "_16_10" below 1.69, "_16_9" below 1.92, else "_18_9".
    static std::string aspectSuffix(const engine::Size& windowSize);
    // The window's aspect ratio, at least 1 in both orientations.
    static float aspectRatio(const engine::Size& windowSize);
    // base + the director's window aspect suffix + "." + extension ("splash_16_9.jpg").
    static std::string aspectFileName(const std::string& base, const std::string& extension);
};
