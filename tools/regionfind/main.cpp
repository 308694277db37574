// regionfind: the paint page's region finder on a picture, without a window.
//
//   regionfind IN.png OUT.png X Y [X Y ...]
//
// Each seed (column X, row Y counted from the top) is looked up in order on one finder, as a tap
// on that pixel would be; for each a line "id count" is printed (count 0 when the seed falls in a
// region found before) or "none" (a line, a pure red pixel, a one-pixel speck). OUT.png is the
// finder's working picture afterwards: every filled region painted pure red.
// Exit status 0 on success, 1 when a picture cannot be read or written, 2 on bad usage.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "KORVO/KORVO_FloodFill.h"
#include "engine/render/Image.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: regionfind IN.png OUT.png X Y [X Y ...]  (X, Y: column and row from the top)\n");
    return 2;
}

bool parseInt(const char* text, int& out) {
    const std::string s = text;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc() && end == s.data() + s.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || (argc - 3) % 2 != 0) return usage();
    std::vector<std::pair<int, int>> seeds;
    for (int i = 3; i < argc; i += 2) {
        int x = 0, y = 0;
        if (!parseInt(argv[i], x) || !parseInt(argv[i + 1], y)) return usage();
        seeds.emplace_back(x, y);
    }
    std::unique_ptr<engine::Image> picture = engine::Image::load(argv[1]);
    if (!picture) return 1;  // the loader's line says why

    KORVO_FloodFill finder;
    finder.setup(picture->width(), picture->height(), 4, picture->data());
    const float height = static_cast<float>(picture->height());
    for (auto [x, y] : seeds) {
        const KORVO_FloodFill::RegionFound region =
            finder.findRegion({static_cast<float>(x) + 0.5f, height - static_cast<float>(y) - 0.5f});
        if (region.found()) {
            std::printf("%d %d\n", region.id, region.pixelCount);
        } else {
            std::printf("none\n");
        }
    }
    return picture->saveToPng(argv[2]) ? 0 : 1;
}
