// libFuzzer target: the dig page's pits ("Cunette4_3.xml"), read the way the page reads them. Aborts
// on a pit placed at a position that is not a number, or on a file taken as whole that gives fewer
// pits than the page lays out.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "game/dig/CunettePositionsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzScratch& scratch = FuzzScratch::get();
    scratch.write(CunettePositionsReader::FILE_NAME, data, size);
    std::vector<CunettaPositionObj> positions;
    const bool whole = CunettePositionsReader::read({2160.f, 1080.f}, positions);
    if (whole && positions.size() < CunettePositionsReader::PIT_COUNT) std::abort();
    for (const CunettaPositionObj& pit : positions) {
        if (!std::isfinite(pit.getPosition().x) || !std::isfinite(pit.getPosition().y)) std::abort();
    }
    return 0;
}
