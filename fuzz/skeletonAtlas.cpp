// libFuzzer target: the text atlas reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "skeleton/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once per process, so the empty log sink is in place before the
    // first parse and stays for later inputs.
    static bool quiet = (engine::Log::setSink([](engine::LogLevel, std::string_view) {}), true);
    (void)quiet;
    (void)skeleton::Atlas::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.atlas");
    return 0;
}
