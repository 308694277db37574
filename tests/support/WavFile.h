#pragma once
// A WAV file of `seconds` of a quiet square wave (mono, 16 bits, 44.1 kHz), for tests that need a
// sound of a known length. The audio engine reads it whatever its file name says.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

inline void writeTestWav(const std::filesystem::path& path, double seconds) {
    const uint32_t rate = 44100;
    const auto samples = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> data(samples);
    for (uint32_t i = 0; i < samples; ++i) data[i] = (i / 50) % 2 ? 2000 : -2000;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    out.write(reinterpret_cast<const char*>(data.data()), samples * 2);
}
