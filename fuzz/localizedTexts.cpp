// libFuzzer target: a language's texts ("Localized_xx"), filled into the table and looked up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "KORVO/KORVO_LocalizedString.h"
#include "engine/platform/Device.h"
#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzScratch& scratch = FuzzScratch::get();
    static const bool english = (engine::Device::setCurrentLanguage(engine::LanguageType::English), true);
    (void)english;
    scratch.write("Localized_en", data, size);
    clearLocalizedString();
    // A key the file cannot hold (the table's keys never keep a quote at either end) reads as itself.
    const std::string absent = "\"absent\"";
    if (KORVO_LocalizedString(absent, "") != absent) std::abort();
    for (const char* key : {"btn_reset", "are_you_sure", "", "=", "\\n"}) (void)KORVO_LocalizedString(key, "");
    clearLocalizedString();
    return 0;
}
