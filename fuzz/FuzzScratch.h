#pragma once
// What every fuzz target that reads through the file utilities shares: a scratch folder (in
// memory where the machine has /dev/shm, so each input costs no disk writes) that is both the
// writable directory and the only asset search path, and a silent log (the loaders' log lines
// on bad input are expected, thousands a second).
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

class FuzzScratch {
public:
    // The one scratch folder of this process, made and installed on first use.
    static FuzzScratch& get() {
        static FuzzScratch scratch;
        return scratch;
    }

    const std::string& path() const { return path_; }

    // Replaces the file `name` in the scratch folder with exactly these bytes.
    void write(const std::string& name, const uint8_t* data, size_t size) const {
        std::ofstream out(path_ + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    void write(const std::string& name, std::string_view text) const {
        write(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Empties the folder, so each input starts from the same state.
    void clear() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ignored)) {
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }

    FuzzScratch(const FuzzScratch&) = delete;
    FuzzScratch& operator=(const FuzzScratch&) = delete;

private:
    FuzzScratch() {
        engine::Log::setSink([](engine::LogLevel, std::string_view) {});
        std::error_code ignored;
        const bool shm = std::filesystem::is_directory("/dev/shm", ignored) && ::access("/dev/shm", W_OK) == 0;
        std::string pattern =
            (shm ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) / "ossavale-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) ::abort();
        path_ = pattern + "/";
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setWritablePath(path_);
        files.setSearchPaths({path_});
    }
    ~FuzzScratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    std::string path_;
};
