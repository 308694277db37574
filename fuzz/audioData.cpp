// libFuzzer target: a dinosaur's feeding sounds ("AudioData.xml"), read the way the feeding game reads
// them, for a one-digit and a two-digit key.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzScratch.h"
#include "game/puzzle/AudioDataObj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzScratch& scratch = FuzzScratch::get();
    scratch.write(AudioDataObj::FILE_NAME, data, size);
    for (const int key : {1, 18}) (void)AudioDataObj::read(key);
    return 0;
}
