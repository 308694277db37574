// The game's readers of its XML data files, each against the floor of reading the same file the
// same way and parsing its bytes with pugixml, nothing more, in the same loop (so a load on the
// machine weighs on both alike). The reported time is the reader's; ours_us and floor_us are the
// means per read, ours_over_floor their ratio (target: at most 1.5). parse_us is the parse alone of
// the bytes already in memory, and ours_over_parse the reader against it: what opening and reading
// the file adds shows as the gap between the two ratios.
// - XmlMapReader: GameManager::readMapPositions ("ArchMap.xml").
// - XmlPitsReader: the dig page's loadPositions ("Cunette4_3.xml").
// - XmlBonesReader: modelPackConfig::loadCharacter ("imageData.xml", dinosaur 1).
// - XmlDinoDataReader: DinoDataObj::readForKey ("DinoData.xml", dinosaur 1).
// - XmlLayoutReader: KORVO_PositionsObj ("7-ipad-normal.xml").
// Run in a Release build after the asset pack was generated.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "KORVO/KORVO_PositionsObj.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/GameManager.h"
#include "game/bones/BonesPageLayer.h"
#include "game/bones/DinoDataObj.h"
#include "game/bones/modelPackConfig.h"
#include "game/dig/DigPageLayer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The pits reader belongs to the dig page; this reaches it without building the page.
class PitsReader : public DigPageLayer {
public:
    PitsReader() = default;
};

bool useThePack(benchmark::State& state, const char* file) {
    const std::string assets = std::string(OSSAVALE_BINARY_DIR) + "/assets/";
    if (!std::filesystem::exists(assets + file)) {
        state.SkipWithError("no generated asset pack");
        return false;
    }
    engine::FileUtils::getInstance().setSearchPaths({assets});
    engine::Director::getInstance()->setWinSize({1920.f, 1080.f});
    return true;
}

// Times `read` against the raw parse of `file`, alternating one of each per iteration.
void againstRawParse(benchmark::State& state, const char* file, const std::function<void()>& read) {
    if (!useThePack(state, file)) return;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::vector<uint8_t> held = files.getDataFromFile(file);
    double ours = 0.0, floor = 0.0, parse = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        read();
        const auto middle = Clock::now();
        {
            const std::vector<uint8_t> bytes = files.getDataFromFile(file);
            pugi::xml_document document;
            benchmark::DoNotOptimize(document.load_buffer(bytes.data(), bytes.size()));
            benchmark::DoNotOptimize(document.first_child());
        }
        const auto end = Clock::now();
        {
            pugi::xml_document document;
            benchmark::DoNotOptimize(document.load_buffer(held.data(), held.size()));
            benchmark::DoNotOptimize(document.first_child());
        }
        parse += std::chrono::duration<double>(Clock::now() - end).count();
        const double oursSeconds = std::chrono::duration<double>(middle - start).count();
        ours += oursSeconds;
        floor += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(oursSeconds);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours / n * 1e6;
    state.counters["floor_us"] = floor / n * 1e6;
    state.counters["ours_over_floor"] = floor > 0.0 ? ours / floor : 0.0;
    state.counters["parse_us"] = parse / n * 1e6;
    state.counters["ours_over_parse"] = parse > 0.0 ? ours / parse : 0.0;
}

void XmlMapReader(benchmark::State& state) {
    againstRawParse(state, GameManager::MAP_FILE, [] { benchmark::DoNotOptimize(GameManager::readMapPositions()); });
}
void XmlPitsReader(benchmark::State& state) {
    PitsReader reader;
    againstRawParse(state, DigPageLayer::POSITIONS_FILE, [&reader] {
        benchmark::DoNotOptimize(reader.loadPositions());
        benchmark::DoNotOptimize(reader.getPositions().data());
    });
}
void XmlBonesReader(benchmark::State& state) {
    modelPackConfig config;
    againstRawParse(state, modelPackConfig::FILE_NAME, [&config] {
        config.loadCharacter(BonesPageLayer::PACKAGE_ID, BonesPageLayer::CONFIGURATION_ID, 1);
        benchmark::DoNotOptimize(config.getCategories().size());
    });
    if (config.getCategories().empty()) state.SkipWithError("dinosaur 1 has no bones in the pack");
}
void XmlDinoDataReader(benchmark::State& state) {
    againstRawParse(state, DinoDataObj::FILE_NAME, [] { benchmark::DoNotOptimize(DinoDataObj::readForKey(1)); });
}
void XmlLayoutReader(benchmark::State& state) {
    const std::string file = KORVO_PositionsObj::fileNameFor(7);
    againstRawParse(state, file.c_str(), [] { benchmark::DoNotOptimize(std::make_unique<KORVO_PositionsObj>(7)); });
}

}  // namespace

BENCHMARK(XmlMapReader)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(XmlPitsReader)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(XmlBonesReader)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(XmlDinoDataReader)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(XmlLayoutReader)->UseManualTime()->Unit(benchmark::kMicrosecond);
