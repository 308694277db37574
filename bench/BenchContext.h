#pragma once
// The offscreen GL context a drawing benchmark runs in, or none, with the benchmark marked skipped:
// a machine without GL skips the drawing benchmarks and still runs the rest.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/GLContext.h"

inline std::unique_ptr<engine::GLContext> benchContext(benchmark::State& state, int width, int height) {
    engine::GLContextDesc desc;
    desc.width = width;
    desc.height = height;
    std::unique_ptr<engine::GLContext> context = engine::GLContext::create(desc);
    if (!context) state.SkipWithError("no GL context");
    return context;
}
