// libFuzzer target: the per-dinosaur layout file reader, on a file of the fuzzer's bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "KORVO/KORVO_PositionsObj.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once, on the first input: the log is silenced and the folder becomes the only search
    // path before anything is read. The process id in its name keeps fuzzers running side by side
    // from overwriting each other's file.
    static const std::filesystem::path folder = [] {
        engine::Log::setSink([](engine::LogLevel, std::string_view) {});
        auto dir = std::filesystem::temp_directory_path() / ("ossavale-fuzz-layout-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance().setSearchPaths({dir.string() + "/"});
        return dir;
    }();
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the reader opens it.
    std::ofstream(folder / "1-ipad-normal.xml", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const KORVO_PositionsObj positions(1);
    (void)positions.getPositions();
    return 0;
}
