// libFuzzer target: a particle description (plist), and a few steps of the emitter it describes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleDescFile.h"
#include "engine/particles/ParticleSystem.h"
#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FuzzScratch::get();
    std::optional<engine::ParticleDesc> desc =
        engine::ParticleDescFile::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.plist");
    if (!desc) return 0;
    if (desc->totalParticles < 1 || desc->totalParticles > 100000) std::abort();
    // The picture needs GL; the emitter's arithmetic does not.
    desc->textureFile.clear();
    engine::Random::seedAll(1);
    engine::AutoreleasePool pool;
    engine::ParticleSystem* system = engine::ParticleSystem::create(*desc);
    if (!system) return 0;
    for (int frame = 0; frame < 3; ++frame) system->update(1.f / 30.f);
    if (system->getParticleCount() > static_cast<size_t>(desc->totalParticles)) std::abort();
    return 0;
}
