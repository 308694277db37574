// Test programs run by hand, outside ctest's environment, draw offscreen without complaint.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

TEST(HeadlessMain, ATestProgramRunWithoutADriverDrawsOffscreenQuietly) {
    // The link resolves to this very test binary, so the child started below goes through the same
    // main as the parent.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string output = (fs::temp_directory_path() / ("ossavale-main-" + std::to_string(::getpid()))).string();
    // Both variables that choose an SDL driver are unset for the child, whatever the parent runs
    // with. The redirection order matters: stderr joins stdout after stdout already points at the
    // file, so the log holds both.
    const std::string command =
        "env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER -u XDG_RUNTIME_DIR "
        "OSSAVALE_HEADLESS_MAIN_CHILD=1 '" +
        self + "' --gtest_filter='SceneDumpTest.FindsTheFrontMostVisibleMatch' > " + output + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string log = readFile(output);
    std::error_code ignored;
    fs::remove(output, ignored);
    ASSERT_TRUE(WIFEXITED(status)) << log;
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    // A filter that matches nothing also exits with 0, so the summary must show that one test ran.
    EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;
    EXPECT_EQ(log.find("XDG_RUNTIME_DIR"), std::string::npos) << log;
}

}  // namespace
