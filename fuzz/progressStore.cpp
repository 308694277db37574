// libFuzzer target: the progress file ("found_dinosauro.xml") through every operation the pages use.
// Whatever the file holds, no dinosaur it shows as found may be lost, and a file that needed
// mending keeps its original bytes in the copy set aside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "fuzz/FuzzScratch.h"
#include "game/GameManager.h"

namespace {

// Ids a progress file may name: the eighteen of the map and a few around them.
constexpr int FIRST_ID = -1;
constexpr int LAST_ID = 20;

std::string mapOfEighteen() {
    std::string map = "<?xml version=\"1.0\"?>\n<archPositions>\n";
    for (int id = 1; id <= 18; ++id) {
        map += "<key id=\"" + std::to_string(id) + "\"><order>" + std::to_string(id - 1) +
               "</order><xValue>10</xValue><yValue>10</yValue></key>\n";
    }
    return map + "</archPositions>\n";
}

// Asks the manager only about ids some entry names, which keeps the target fast: each question
// reads and parses the whole file.
std::vector<int> foundIds(const GameManager& manager, const std::string& file) {
    pugi::xml_document document;
    document.load_buffer(file.data(), file.size());
    std::vector<int> found;
    for (int id = FIRST_ID; id <= LAST_ID; ++id) {
        const std::string text = std::to_string(id);
        const bool named =
            document.find_node([&](pugi::xml_node node) { return text == node.attribute("id").value(); });
        if (named && manager.getDinoFounded(id)) found.push_back(id);
    }
    return found;
}

void requireStillFound(const GameManager& manager, const std::vector<int>& before) {
    for (int id : before) {
        if (!manager.getDinoFounded(id)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzScratch& scratch = FuzzScratch::get();
    static const std::string map = mapOfEighteen();
    scratch.clear();
    scratch.write(GameManager::MAP_FILE, map);
    scratch.write(GameManager::PROGRESS_FILE, data, size);
    const std::string original(reinterpret_cast<const char*>(data), size);
    const std::string asideName = std::string(GameManager::PROGRESS_FILE) + ".bad";

    GameManager& manager = *GameManager::sharedInstance();
    const std::vector<int> before = foundIds(manager, original);

    manager.updateFoundFile();
    requireStillFound(manager, before);

    // The last byte picks the dinosaur a dig finds, and one it is taken back from.
    const int chosen = size > 0 ? FIRST_ID + data[size - 1] % (LAST_ID - FIRST_ID + 1) : 1;
    manager.setDinoFounded(chosen, true);
    requireStillFound(manager, before);
    const bool chosenFound = manager.getDinoFounded(chosen);
    const int other = chosen == LAST_ID ? FIRST_ID : chosen + 1;
    manager.setDinoFounded(other, false);
    if (chosenFound && !manager.getDinoFounded(chosen)) std::abort();
    for (int id : before) {
        if (id != other && !manager.getDinoFounded(id)) std::abort();
    }

    const std::string aside = scratch.read(asideName);
    if (!aside.empty() && aside != original) std::abort();
    return 0;
}
