// libFuzzer target: the font alias table ("FontAliases.xml", and its JSON form), then names resolved through it.
#include <cstddef>
#include <cstdint>

#include "engine/label/FontLibrary.h"
#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzScratch& scratch = FuzzScratch::get();
    engine::FontLibrary& fonts = engine::FontLibrary::getInstance();
    for (const char* name : {"FontAliases.xml", "FontAliases.json"}) {
        scratch.write(name, data, size);
        if (fonts.loadAliasFile(name)) {
            // Names the game's labels use; the system font goes through the table's language entries.
            for (const char* font : {"LuckiestGuy.ttf", "dummy"}) (void)fonts.resolve(font);
        }
        fonts.clearAliases();
    }
    return 0;
}
