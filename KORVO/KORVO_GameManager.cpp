/*
 * Holds the one pointer through which the framework reaches the game's manager, and turns version
 * texts and window sizes into values for comparing or for building file names. The pointer is only
 * stored, so whoever sets it keeps ownership of the object.
 */
#include "KORVO/KORVO_GameManager.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "engine/scene/Director.h"

namespace {

KORVO_GameManager*& sharedManager() {
    static KORVO_GameManager* manager = nullptr;
    return manager;
}

}  // namespace

KORVO_GameManager* KORVO_GameManager::shared() { return sharedManager(); }

void KORVO_GameManager::setShared(KORVO_GameManager* manager) { sharedManager() = manager; }

int KORVO_GameManager::getVersionNumber(const std::string& text) {
    // "1.2" has three characters, becomes "1.2.0" and then 120, so it compares correctly with
    // "1.2.9" at 129.
    std::string digits = text.size() == 3 ? text + ".0" : text;
    std::erase(digits, '.');
    // Read like a decimal integer: leading digits only, and a number too large for an int saturates.
    long long number = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        // Clamping at each digit keeps the product within long long however long the text is.
        number = std::min<long long>(number * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(number);
}

float KORVO_GameManager::aspectRatio(const engine::Size& windowSize) {
    const float longSide = std::max(windowSize.width, windowSize.height);
    const float shortSide = std::min(windowSize.width, windowSize.height);
    // A short side of zero gives 1, which aspectSuffix() turns into "_4_3"; 1920 x 1080 gives 1.78
    // and "_16_9".
    return shortSide > 0.f ? longSide / shortSide : 1.f;
}

std::string KORVO_GameManager::aspectSuffix(const engine::Size& windowSize) {
    const float ratio = aspectRatio(windowSize);
    if (ratio < 1.43f) return "_4_3";
    if (ratio < 1.69f) return "_16_10";
    if (ratio < 1.92f) return "_16_9";
    return "_18_9";
}

std::string KORVO_GameManager::aspectFileName(const std::string& base, const std::string& extension) {
    return base + aspectSuffix(engine::Director::getInstance()->getWinSize()) + "." + extension;
}
