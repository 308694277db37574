// The program killed with SIGKILL at seeded random moments of a scripted session (a painting put
// in the background twice, then the expedition to the first dinosaur's win) and started again on
// the same data folder, again and again. After each kill: the progress file and settings parse,
// the game reads them without an error or a ".bad" copy, no dinosaur found before is lost, and
// the canvas is the picture from before the run or a whole new one.
// OSSAVALE_KILL_RUNS=N sets the number of kills (a few by default), OSSAVALE_KILL_SEED=S the seed
// and OSSAVALE_KILL_MINUTES=M a time after which no more kills start.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "host/BoneTray.h"
#include "host/ExpeditionScript.h"
#include "host/GameRunFixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A small screen: the session's frames are drawn in software, and kills are many.
constexpr int kWidth = 512, kHeight = 384;

using e2e::line;
using e2e::tapNode;
using e2e::wait;

// A PNG ends with its IEND chunk; a torn write would end anywhere.
bool endsWithIend(const std::string& bytes) {
    static const std::string iend("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return bytes.size() > iend.size() && bytes.compare(bytes.size() - iend.size(), iend.size(), iend) == 0;
}

// The game's temporary files in a folder (a write's file until its rename).
std::set<std::string> temporariesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            names.insert(entry.path().filename().string());
    return names;
}

// Found dinosaurs in a progress file; false when it does not parse whole.
bool foundIn(const std::string& bytes, std::set<int>& found) {
    pugi::xml_document document;
    if (!document.load_buffer(bytes.data(), bytes.size())) return false;
    for (pugi::xml_node entry : document.child("dinosauri").children("dinosauro"))
        if (std::string_view(entry.attribute("found").value()) == "1") found.insert(entry.attribute("id").as_int());
    return true;
}

// One run of the program, killed after `killAfter` unless it ends first.
struct ProgramEnd {
    bool killed = false;
    int exitCode = -1;
};

// When to kill a run: `after` its start, or (with `atTemporaryFile` from 0) `delay` after the game
// has begun its that-many-th write, seen as its temporary file appearing in `folder`.
struct KillMoment {
    Clock::duration after = Clock::duration::max();
    int atTemporaryFile = -1;
    Clock::duration delay{};
    fs::path folder;
};

// Counts the temporary files the game makes in a folder while a run goes on.
class TemporaryFileWatch {
public:
    explicit TemporaryFileWatch(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE);
    }
    ~TemporaryFileWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    TemporaryFileWatch(const TemporaryFileWatch&) = delete;
    TemporaryFileWatch& operator=(const TemporaryFileWatch&) = delete;
    bool ok() const { return fd_ >= 0; }
    // The temporary files made so far.
    int count() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && std::string_view(event->name).find(".tmp-") != std::string_view::npos) ++made_;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return made_;
    }

private:
    int fd_;
    int made_ = 0;
};

ProgramEnd spawnAndKill(const std::vector<std::string>& arguments, const fs::path& output, const KillMoment& moment) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::optional<TemporaryFileWatch> watch;
    if (moment.atTemporaryFile >= 0) {
        watch.emplace(moment.folder);
        EXPECT_TRUE(watch->ok()) << "cannot watch " << moment.folder;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ProgramEnd run;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << arguments[0] << ": " << std::strerror(spawned);
        return run;
    }
    const Clock::time_point start = Clock::now();
    Clock::time_point deadline =
        moment.after == Clock::duration::max() ? Clock::time_point::max() : start + moment.after;
    bool writeSeen = false;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (watch && watch->ok() && !writeSeen && watch->count() > moment.atTemporaryFile) {
            writeSeen = true;
            deadline = Clock::now() + moment.delay;
        }
        if (Clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            break;
        }
        if (!writeSeen || deadline - Clock::now() > std::chrono::microseconds(200))
            std::this_thread::sleep_for(std::chrono::microseconds(writeSeen ? 50 : 200));
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

class KillDuringSaveTest : public GameRunFixture {
protected:
    void SetUp() override {
        if (!fs::exists(fs::path(assets()) / "imageData.xml")) GTEST_SKIP() << "no generated pack";
        GameRunFixture::SetUp();
    }
    void TearDown() override {
        // A failure keeps the runs' files to look at.
        if (HasFailure() && !dir_.empty()) {
            std::cout << "the runs' files are kept in " << dir_ << "\n";
            dir_.clear();
        }
        GameRunFixture::TearDown();
    }

    std::vector<std::string> arguments(const fs::path& data, const std::string& script, const std::string& name) {
        std::ofstream(dir_ / (name + ".jsonl")) << script;
        return {std::string(OSSAVALE_BINARY_DIR) + "/host/ossavale",
                "--headless",
                "--size",
                std::to_string(kWidth) + "x" + std::to_string(kHeight),
                "--assets",
                assets(),
                "--data",
                data.string(),
                "--script",
                (dir_ / (name + ".jsonl")).string(),
                "--shots",
                (dir_ / "shots").string(),
                "--trace",
                (dir_ / (name + "-trace.jsonl")).string(),
                "--seed",
                "5"};
    }

    // A progress file of a fresh expedition: the pawn stands on the first dinosaur's site.
    static void seedProgress(const fs::path& data) {
        fs::create_directories(data);
        std::ofstream out(data / "found_dinosauro.xml");
        out << "<?xml version=\"1.0\"?>\n<dinosauri>\n";
        for (int id = 1; id <= 18; ++id) out << "\t<dinosauro id=\"" << id << "\" found=\"0\" />\n";
        out << "</dinosauri>\n";
    }

    // Home, the puzzle menu, the first puzzle's paint button, two strokes each followed by a trip to
    // the background (the canvas is written there), then the pause panel's way to the puzzle menu and its way home.
    static std::string paintingPutAway(std::mt19937& random) {
        std::uniform_real_distribution<double> x(0.15 * kWidth, 0.55 * kWidth), y(0.04 * kHeight, 0.065 * kHeight);
        std::string script = wait(10) + tapNode("main_btn_puzzle.png") + wait(3) + tapNode("btn1.png") + wait(3) +
                             tapNode("btn_paint.png") + wait(4);
        for (int stroke = 0; stroke < 2; ++stroke) {
            script += line({{"drag", {{x(random), y(random)}, {x(random), y(random)}}}, {"seconds", 0.5}});
            script += line({{"background", true}}) + wait(0.5) + line({{"foreground", true}}) + wait(0.3);
        }
        return script + line({{"key", "back"}}) + wait(1) + tapNode("pause_btnBack.png") + wait(4) +
               tapNode("backButton") + wait(4);
    }

    // From home to the first dinosaur's bones page: its site (the pawn's, or its marker once found)
    // and its six bones dug up.
    static std::string toTheBonesPage(bool foundBefore) {
        return e2e::homeToTheMap() + tapNode(foundBefore ? "marker1" : "pedina.png") + wait(2.5) +
               e2e::digUp(e2e::firstDinosaursBones()) + e2e::onToTheBonesPage();
    }
    // Every bone of the dumped bones page placed, the win, and a moment for its files.
    std::string placeEveryBone() const { return assembly_ + wait(6); }

    std::string assembly_;  // the drags that place every bone, read from the calibration run
};

int killRuns() {
    const char* text = std::getenv("OSSAVALE_KILL_RUNS");
    if (text) return std::max(1, std::atoi(text));
    // The sanitizer pass plays each session some three times slower: one kill anywhere, one at a write.
    return std::getenv("OSSAVALE_SKIP_SLOW") ? 2 : 3;
}
// OSSAVALE_KILL_MINUTES=M ends the kills after M minutes, however many are left.
Clock::duration killTimeLimit() {
    const char* text = std::getenv("OSSAVALE_KILL_MINUTES");
    return text ? std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<double, std::ratio<60>>(std::atof(text)))
                : Clock::duration::max();
}
unsigned killSeed() {
    const char* text = std::getenv("OSSAVALE_KILL_SEED");
    return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : 16u;
}

TEST_F(KillDuringSaveTest, KilledAtRandomMomentsTheGameLosesNoFindAndNoFile) {
    // A first run, not killed, on a folder of its own: where the bones lie, and how long a session lasts.
    const fs::path calibration = dir_ / "calibration";
    seedProgress(calibration);
    std::mt19937 random(killSeed());
    {
        std::mt19937 strokes(0);
        const std::string script =
            paintingPutAway(strokes) + toTheBonesPage(false) + line({{"dump", "bones.json"}}) + line({{"quit", true}});
        const ProgramEnd run = spawnAndKill(arguments(calibration, script, "calibration"), dir_ / "calibration.txt",
                                            KillMoment{std::chrono::minutes(5)});
        ASSERT_EQ(run.exitCode, 0) << readFile((dir_ / "calibration.txt").string());
        const json page = json::parse(readFile((dir_ / "shots" / "bones.json").string()));
        ASSERT_EQ(e2e::bonesOf(page, assets(), 1).size(), 6u) << "the first dinosaur's six bones";
        const json* tray = e2e::named(page, "boneTray");
        ASSERT_TRUE(tray && !e2e::childrenOf(*tray).empty()) << "no bone tray with its content";
        assembly_ = e2e::assembly(page, assets(), 1, kHeight);
        ASSERT_FALSE(HasFailure()) << "the bones page as the calibration run dumped it";
    }
    // The whole session once, timed: kills fall anywhere in it.
    const fs::path data = dir_ / "data";
    seedProgress(data);
    std::set<int> committed;
    ASSERT_TRUE(foundIn(readFile((data / "found_dinosauro.xml").string()), committed));
    auto session = [&](bool foundBefore, std::mt19937& strokes) {
        return paintingPutAway(strokes) + toTheBonesPage(foundBefore) + placeEveryBone() + line({{"quit", true}});
    };
    Clock::duration sessionLength{};
    std::vector<Clock::duration> writes;
    int writesBeforeBones = 0;
    {
        std::mt19937 strokes(1);
        fs::copy(data, dir_ / "timed", fs::copy_options::recursive);
        const Clock::time_point start = Clock::now();
        const ProgramEnd run = spawnAndKill(arguments(dir_ / "timed", session(false, strokes), "timed"),
                                            dir_ / "timed.txt", KillMoment{std::chrono::minutes(5)});
        sessionLength = Clock::now() - start;
        ASSERT_EQ(run.exitCode, 0) << readFile((dir_ / "timed.txt").string());
        std::set<int> found;
        ASSERT_TRUE(foundIn(readFile((dir_ / "timed" / "found_dinosauro.xml").string()), found));
        ASSERT_TRUE(found.count(1)) << "the session's win is written";
        ASSERT_TRUE(fs::exists(dir_ / "timed" / "DrawingTexture.png"));
        // When the session writes its files, in game time; the wall clock runs about in step with it.
        const std::vector<json> trace = readTrace((dir_ / "timed-trace.jsonl").string());
        ASSERT_FALSE(trace.empty());
        const double gameLength = trace.back()["t"].get<double>();
        // A session on a dinosaur found before makes the writes up to the bones page, not the win's.
        double bonesShownAt = gameLength;
        for (const json& scene : eventsOf(trace, "scene"))
            if (scene["type"] == "Scene" && scene["content"].at(0) == "BonesPageLayer")
                bonesShownAt = std::min(bonesShownAt, scene["t"].get<double>());
        for (const json& write : eventsOf(trace, "file written")) writesBeforeBones += write["t"] < bonesShownAt;
        ASSERT_GT(writesBeforeBones, 0);
        for (const json& write : eventsOf(trace, "file written"))
            writes.push_back(
                std::chrono::duration_cast<Clock::duration>(sessionLength * (write["t"].get<double>() / gameLength)));
        ASSERT_FALSE(writes.empty());
    }

    const int runs = killRuns();
    const Clock::time_point killsStart = Clock::now();
    const Clock::duration limit = killTimeLimit();
    std::set<std::string> temporariesBefore;
    int done = 0, kills = 0, midWrite = 0, endedFirst = 0, canvasChanged = 0;
    for (int n = 0; n < runs && Clock::now() - killsStart < limit; ++n) {
        ++done;
        SCOPED_TRACE("kill " + std::to_string(n) + " of seed " + std::to_string(killSeed()));
        const std::string canvasBefore = readFile((data / "DrawingTexture.png").string());
        // A third of the kills anywhere in the session, a third within 3 ms of the start of one of its
        // writes, a third around when one of its writes should come.
        KillMoment moment;
        if (n % 3 == 0) {
            moment.after = Clock::duration{std::uniform_int_distribution<Clock::rep>(0, sessionLength.count())(random)};
        } else if (n % 3 == 1) {
            const int made = committed.count(1) ? writesBeforeBones : static_cast<int>(writes.size());
            moment.atTemporaryFile = std::uniform_int_distribution<int>(0, made - 1)(random);
            moment.delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
            moment.folder = data;
            moment.after = 2 * sessionLength;
        } else {
            const Clock::duration write = writes[std::uniform_int_distribution<size_t>(0, writes.size() - 1)(random)];
            const auto jitter = std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(40));
            moment.after =
                std::max(Clock::duration{}, write + Clock::duration{std::uniform_int_distribution<Clock::rep>(
                                                        -jitter.count(), jitter.count())(random)});
        }
        const ProgramEnd run = spawnAndKill(arguments(data, session(committed.count(1) > 0, random), "killed"),
                                            dir_ / "killed.txt", moment);
        kills += run.killed;
        // A new temporary file beside the others: the kill fell in the middle of a write.
        const std::set<std::string> temporaries = temporariesIn(data);
        midWrite += std::any_of(temporaries.begin(), temporaries.end(),
                                [&](const std::string& name) { return !temporariesBefore.count(name); });
        // The next write of a file clears what a killed one left: never two for the same file.
        std::set<std::string> targets;
        for (const std::string& name : temporaries)
            EXPECT_TRUE(targets.insert(name.substr(0, name.rfind(".tmp-"))).second) << "another " << name;
        temporariesBefore = temporaries;
        endedFirst += !run.killed;
        if (!run.killed) {
            EXPECT_EQ(run.exitCode, 0) << readFile((dir_ / "killed.txt").string());
        }

        // The files as the kill left them: whole, and nothing found before is gone.
        std::set<int> found;
        EXPECT_TRUE(foundIn(readFile((data / "found_dinosauro.xml").string()), found))
            << readFile((data / "found_dinosauro.xml").string());
        for (int id : committed) EXPECT_TRUE(found.count(id)) << "dinosaur " << id << " was found before the kill";
        pugi::xml_document settings;
        if (fs::exists(data / "settings.xml")) {
            EXPECT_TRUE(settings.load_file((data / "settings.xml").c_str()))
                << readFile((data / "settings.xml").string());
        }
        const std::string canvas = readFile((data / "DrawingTexture.png").string());
        if (canvas != canvasBefore) {
            ++canvasChanged;
            EXPECT_TRUE(endsWithIend(canvas)) << "a canvas of " << canvas.size() << " bytes is cut short";
            EXPECT_NE(engine::Image::load((data / "DrawingTexture.png").string()), nullptr);
        }
        committed.insert(found.begin(), found.end());

        // The game reads them back on a restart without a complaint or a copy aside.
        const ProgramEnd restart = spawnAndKill(arguments(data, wait(1) + line({{"quit", true}}), "restart"),
                                                dir_ / "restart.txt", KillMoment{std::chrono::minutes(1)});
        EXPECT_EQ(restart.exitCode, 0) << readFile((dir_ / "restart.txt").string());
        for (const json& event : eventsOf(readTrace((dir_ / "restart-trace.jsonl").string()), "analytics"))
            EXPECT_NE(event["category"], "Error") << event.dump();
        for (const auto& entry : fs::directory_iterator(data))
            EXPECT_EQ(entry.path().string().find(".bad"), std::string::npos) << entry.path();
        if (HasFailure()) break;
    }
    const size_t leftovers = temporariesBefore.size();
    const auto perRun =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killsStart) / std::max(1, done);
    std::cout << done << " runs of seed " << killSeed() << " (" << perRun.count()
              << " ms each, with the restart): " << kills << " killed (" << midWrite << " in the middle of a write), "
              << endedFirst << " ended before their kill, the canvas "
              << "rewritten in " << canvasChanged << "; a session lasts "
              << std::chrono::duration_cast<std::chrono::milliseconds>(sessionLength).count() << " ms; " << leftovers
              << " temporary files left behind\n";
}

}  // namespace
