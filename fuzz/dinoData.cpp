// libFuzzer target: the dinosaurs' sizes ("DinoData.xml"), read the way the bones page reads them for
// a one-digit and a two-digit key. Aborts on an entry of another key, or a size the page cannot
// print as a length (not a number, infinite or below zero).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/FuzzScratch.h"
#include "game/bones/DinoDataObj.h"

namespace {

bool isLength(float metres) {
    return std::isfinite(metres) && metres >= 0.f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzScratch& scratch = FuzzScratch::get();
    scratch.write(DinoDataObj::FILE_NAME, data, size);
    for (const int key : {1, 18}) {
        const std::unique_ptr<DinoDataObj> dino = DinoDataObj::readForKey(key);
        if (!dino) continue;
        if (dino->getKey() != key || !isLength(dino->getWidth()) || !isLength(dino->getHeight())) std::abort();
    }
    return 0;
}
