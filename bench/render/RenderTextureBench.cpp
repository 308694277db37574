// Reading back one pixel of a window-sized render texture (the pixel hit test of touch objects),
// against reading back the whole picture. Run headless with SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include "bench/BenchContext.h"
#include "engine/render/GLContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace {

void readBack(benchmark::State& state, bool onePixel) {
    auto context = benchContext(state, 64, 64);
    if (!context) return;
    engine::Director::reset();
    {
        engine::Renderer renderer;
        engine::RenderTexture* canvas = engine::RenderTexture::create(1024, 768, true);
        canvas->retain();
        canvas->beginWithClear({0.2f, 0.4f, 0.6f, 1.f});
        canvas->end();
        int x = 0;
        for (auto _ : state) {
            if (onePixel) {
                benchmark::DoNotOptimize(canvas->readPixel(x, 384));
                x = (x + 7) % 1024;
            } else {
                benchmark::DoNotOptimize(canvas->newImage());
            }
        }
        canvas->release();
        engine::Director::reset();
    }
}

void BM_RenderTextureReadOnePixel(benchmark::State& state) { readBack(state, true); }
void BM_RenderTextureReadWholePicture(benchmark::State& state) { readBack(state, false); }

}  // namespace

BENCHMARK(BM_RenderTextureReadOnePixel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderTextureReadWholePicture)->Unit(benchmark::kMicrosecond);
