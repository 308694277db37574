// The main() of the benchmarks. They measure the offscreen path (EGL on the machine's GL, no
// sound card) unless the environment names a driver, so no window system is probed and none
// complains that it is missing.
#include <stdlib.h>

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
