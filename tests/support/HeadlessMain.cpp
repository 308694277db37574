// The main() of every test program. Tests draw offscreen and play no sound whether ctest runs them
// (it says so in their environment) or a developer does, so no window system is probed and none
// complains that it is missing. A driver named in the environment is kept.
//
// Each test process also gets a data folder of its own: tests run in parallel, and two processes
// saving the same settings file at once would trip over each other's temporary files (and a
// developer's own saved game is no place for test data).
//
// The software rasteriser starts a thread per core in every process that draws; with many tests
// and game runs at once that crowds the machine, so each gets two, as on a small CI machine. The
// pictures are the same whatever the count.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("LP_NUM_THREADS", "2", 0);
    std::string dataHome = (std::filesystem::temp_directory_path() / "ossavale-test-data-XXXXXX").string();
    const bool privateData = ::mkdtemp(dataHome.data()) != nullptr;
    if (privateData) ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (privateData) {
        std::error_code ignored;
        std::filesystem::remove_all(dataHome, ignored);
    }
    return result;
}
