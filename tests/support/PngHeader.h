#pragma once
// A PNG's width and height, read from its header alone, for tests that measure the pictures the
// asset pack or a run wrote.
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>

// (0, 0) when the file is missing, shorter than a header or not a PNG.
inline std::pair<int, int> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
    for (int i = 0; i < 8; ++i)
        if (header[i] != signature[i]) return {0, 0};
    auto big = [&](int at) {
        return static_cast<int>(static_cast<uint32_t>(header[at]) << 24 | static_cast<uint32_t>(header[at + 1]) << 16 |
                                static_cast<uint32_t>(header[at + 2]) << 8 | header[at + 3]);
    };
    return {big(16), big(20)};
}
