// The main() of every test program. Tests draw offscreen and play no sound whether ctest runs them
// (it says so in their environment) or a developer does, so no window system is probed and none
// complains that it is missing. A driver named in the environment is kept.
#include <stdlib.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
