// skelconv: writes the binary form of a JSON skeleton file.
//
//   skelconv [--atlas file.atlas] [--check] input.json output.skel
//
// With --atlas, every picture must be in the atlas (as the game will load it). With --check the
// written file is read back and compared byte for byte. Exit status 0 on success, 1 on bad data
// (the loader's line says why), 2 on bad usage.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonBinary.h"
#include "skeleton/SkeletonJson.h"

namespace {

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: skelconv [--atlas file.atlas] [--check] input.json output.skel\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string atlasPath, input, output;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--atlas" && i + 1 < argc) {
            atlasPath = argv[++i];
        } else if (arg == "--check") {
            check = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else if (input.empty()) {
            input = arg;
        } else if (output.empty()) {
            output = arg;
        } else {
            return usage();
        }
    }
    if (input.empty() || output.empty()) return usage();

    std::unique_ptr<skeleton::Atlas> atlas;
    if (!atlasPath.empty()) {
        std::string text;
        if (!readFile(atlasPath, text)) {
            engine::Log::error("skelconv: cannot read ", atlasPath);
            return 1;
        }
        atlas = skeleton::Atlas::parse(text, atlasPath);
        if (!atlas) return 1;
    }
    std::string json;
    if (!readFile(input, json)) {
        engine::Log::error("skelconv: cannot read ", input);
        return 1;
    }
    auto data = skeleton::SkeletonJson::parse(json, input, atlas.get());
    if (!data) return 1;
    std::vector<uint8_t> bytes = skeleton::SkeletonBinary::write(*data);
    if (check) {
        auto again = skeleton::SkeletonBinary::parse(bytes.data(), bytes.size(), output, atlas.get());
        if (!again || skeleton::SkeletonBinary::write(*again) != bytes) {
            engine::Log::error("skelconv: ", output, ": the binary form does not read back the same");
            return 1;
        }
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        engine::Log::error("skelconv: cannot write ", output);
        return 1;
    }
    return 0;
}
