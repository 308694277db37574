// Every SVG source of the art parses, every dinosaur drawing has the skeleton parts the
// pictures need, and bad drawings are reported with their name rather than crashing.
#include <gtest/gtest.h>

#include "assets/AssetTestSupport.h"
#include "tools/assetgen/art/ArtPack.h"
#include "tools/assetgen/art/DinoCatalog.h"
#include "tools/assetgen/art/DinoSource.h"
#include "tools/assetgen/art/SvgRenderer.h"

namespace assetgen {
namespace {

// Directory iteration has no fixed order, so the paths are sorted to make failures come out in the
// same sequence on each run. Subfolders are included, which is how the drawings under svg/dino are
// reached.
std::vector<std::filesystem::path> svgSources() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(artSourceDir() / "svg"))
        if (e.path().extension() == ".svg") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(SvgSources, EverySourceParses) {
    const auto files = svgSources();
    // Without this floor, an empty folder would give the loop nothing to check and the test would
    // pass.
    ASSERT_GE(files.size(), 19u);  // eighteen dinosaurs and the professor at least
    for (const auto& file : files) {
        std::string error;
        EXPECT_TRUE(SvgRenderer::parses(assettest::readText(file), file.string(), error)) << error;
    }
}

TEST(SvgSources, EveryDinosaurHasADrawingWithFrameAndBones) {
    DinoCatalog catalog;
    std::string error;
    // Fatal, because the loop below takes its keys and palettes from the catalogue.
    ASSERT_TRUE(catalog.load(artSourceDir() / "dinosaurs.json", error)) << error;
    ASSERT_EQ(catalog.entries().size(), 18u);
    for (const DinoEntry& e : catalog.entries()) {
        DinoSource source;
        // The catalogue key is the file name: key 7 loads svg/dino/7.svg. A drawing that fails to
        // load ends the whole test, so later dinosaurs are not tried.
        ASSERT_TRUE(source.load(artSourceDir() / "svg" / "dino" / (std::to_string(e.key) + ".svg"), error)) << error;
        EXPECT_GE(source.boneCount(), 3) << e.name;
        EXPECT_LE(source.boneCount(), 12) << e.name;
        // Each look renders, and the fixed frame shows something.
        for (const std::string& svg :
             {source.colourSvg(e.palette), source.lineSvg(), source.skeletonFrameSvg(), source.boneSvg(1)}) {
            const Canvas c = SvgRenderer::render(svg, 256, 192, source.name(), error);
            ASSERT_TRUE(c.valid()) << error;
            // The four numbers are only there to receive the box; the test uses just the answer
            // whether there is one.
            int x, y, w, h;
            EXPECT_TRUE(c.contentBox(x, y, w, h)) << e.name;
        }
    }
}

// One row of the table below: label names the test, text goes to loadText, and fault must occur
// somewhere in the error.
struct BadDrawing {
    const char* label;
    const char* text;
    const char* fault;  // part of the error line
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in BadDrawing's namespace.
// Without it a failure would print the struct as raw bytes.
void PrintTo(const BadDrawing& d, std::ostream* os) {
    *os << d.label;
}

class BadDrawings : public ::testing::TestWithParam<BadDrawing> {};

// The name is passed apart from the text, and no row's text contains it, so finding it in the
// error shows that loadText put it there.
TEST_P(BadDrawings, AreReportedWithTheirName) {
    DinoSource source;
    std::string error;
    EXPECT_FALSE(source.loadText(GetParam().text, "broken.svg", error));
    EXPECT_NE(error.find("broken.svg"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
}

// Labels become the end of the test name, as in noBones, so they must be unique and hold only
// letters, digits or underscores. The last two rows are opposites: a back part must point at a
// loose bone, so the fixed 'a' is refused, while an owner must be a fixed piece, so the loose 'b'
// is refused.
INSTANTIATE_TEST_SUITE_P(
    DinoSource, BadDrawings,
    ::testing::Values(
        BadDrawing{"empty", "", "empty"},
        BadDrawing{"truncated", "<svg xmlns='http://www.w3.org/2000/svg'><g id='body'", "does not parse"},
        BadDrawing{"notSvg", "<html><body/></html>", "no <svg>"},
        BadDrawing{"noBones", "<svg xmlns='http://www.w3.org/2000/svg'><g id='a'><path d='M0 0 L9 9'/></g></svg>",
                   "fixed skeleton part"},
        BadDrawing{"onlyFrame",
                   "<svg xmlns='http://www.w3.org/2000/svg'><g id='a' data-bone='ribs' data-fixed='1'/></svg>",
                   "loose bone"},
        BadDrawing{"unnamedPart", "<svg xmlns='http://www.w3.org/2000/svg'><g data-bone='limb'/></svg>", "no id"},
        BadDrawing{"backOfNoBone",
                   "<svg xmlns='http://www.w3.org/2000/svg'><g id='a' data-bone='ribs' data-fixed='1'/>"
                   "<g id='b' data-bone='limb'/><g id='c' data-bone='limb' data-back-of='a'/></svg>",
                   "'c' is the back of 'a', which is no loose bone"},
        BadDrawing{"ownerNotThereFromTheStart",
                   "<svg xmlns='http://www.w3.org/2000/svg'><g id='a' data-bone='ribs' data-fixed='1'/>"
                   "<g id='b' data-bone='limb'/><g id='c' data-bone='limb' data-owner='b'/></svg>",
                   "'c' hangs on 'b', which is no piece placed from the start"}),
    [](const auto& param) { return std::string(param.param.label); });

// Covers empty text, text that is not XML and a tag cut off halfway. The error string is new in
// each round, so a message left from the round before cannot satisfy the check.
TEST(SvgRenderer, BadDocumentsGiveAnInvalidCanvasAndANamedError) {
    for (const char* text : {"", "not xml at all", "<svg xmlns='http://www.w3.org/2000/svg'><rect"}) {
        std::string error;
        const Canvas c = SvgRenderer::render(text, 32, 32, "bad.svg", error);
        EXPECT_FALSE(c.valid()) << text;
        EXPECT_NE(error.find("bad.svg"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace assetgen
