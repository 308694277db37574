// libFuzzer target: the expedition map's positions ("ArchMap.xml"), read the way the map page reads them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzScratch.h"
#include "game/GameManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzScratch& scratch = FuzzScratch::get();
    scratch.write(GameManager::MAP_FILE, data, size);
    const std::vector<MapPositionObj> positions = GameManager::readMapPositions();
    // Nothing read from the map is a find: the progress file alone says what was found.
    for (const MapPositionObj& position : positions) {
        if (position.found) std::abort();
    }
    return 0;
}
