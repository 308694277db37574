#pragma once
// A folder of the running test's own that is the file utilities' only search path while it lives:
// a reader test writes the file it reads there, and no other test or pack is in the way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/platform/FileUtils.h"

class SearchPathFolder {
public:
    explicit SearchPathFolder(const std::string& tag)
        : path_(std::filesystem::temp_directory_path() /
                ("ossavale-" + tag + "-" + std::to_string(getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(path_);
        engine::FileUtils::getInstance().setSearchPaths({path_.string() + "/"});
    }
    ~SearchPathFolder() {
        engine::FileUtils::getInstance().setSearchPaths({""});
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    SearchPathFolder(const SearchPathFolder&) = delete;
    SearchPathFolder& operator=(const SearchPathFolder&) = delete;

    void write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name) << text; }
    void remove(const std::string& name) const { std::filesystem::remove(path_ / name); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
