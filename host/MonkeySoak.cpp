/*
 * Plays a whole monkey run and turns it into printed lines and an exit code. Each turn of the loop
 * in run() lets the monkey give its input, runs one session frame, and passes the CPU time and
 * input state back to the monkey. A crash never comes back to that loop, so its message is kept
 * ready in crashLine and the handlers just write it out. Resident memory is measured at the start,
 * after the warm-up and at the end; it is reported but does not change the exit code.
 */
#include "host/MonkeySoak.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "host/HostSession.h"
#include "host/MonkeyRunner.h"

// Present when the program runs under a sanitizer: called once a report is printed, before exit.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace host {
namespace {

// What a crash handler prints, prepared at each event so the handler only has to write it.
char crashLine[256] = "monkey: FINDING before the first event\n";
// Kept beside the text so that the handler has nothing to compute.
size_t crashLineLength = std::strlen(crashLine);

// Uses write() because it may be called from a signal handler, while printf() may not: the crash
// could have struck inside stdio with its lock held.
void writeCrashLine() {
    ssize_t ignored = ::write(STDOUT_FILENO, crashLine, crashLineLength);
    (void)ignored;
}

void onCrashSignal(int signal) {
    writeCrashLine();
    // The default action then ends the process as the signal would have (a core, the status).
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void prepareCrashLine(uint64_t seed, uint64_t index) {
    const int length = std::snprintf(crashLine, sizeof crashLine,
                                     "monkey: FINDING at event %llu (seed %llu): a crash\n"
                                     "monkey: replay with: ossavale --headless --seed %llu --monkey-replay %llu\n",
                                     static_cast<unsigned long long>(index), static_cast<unsigned long long>(seed),
                                     static_cast<unsigned long long>(seed), static_cast<unsigned long long>(index));
    // snprintf returns the length the full text would have had, so a cut text is limited to the
    // 255 characters that were stored. An error gives 0, and nothing is written.
    crashLineLength = length > 0 ? std::min(static_cast<size_t>(length), sizeof crashLine - 1) : 0;
}

void catchCrashes() {
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) ::signal(signal, onCrashSignal);
    // The symbol is weak: without a sanitizer runtime its address is null and must not be called.
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(writeCrashLine);
}

// Resident memory in megabytes, from /proc/self/statm (pages).
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    unsigned long long size = 0, resident = 0;
    // The second number is the resident part. An unreadable file gives 0, which run() takes as no
    // growth to compute.
    if (!(statm >> size >> resident)) return 0.0;
    // For example, 25600 pages of 4096 bytes are 100 MB.
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// CPU time of the calling thread: waiting for a busy machine does not count, nor does work on
// other threads.
double threadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

int MonkeySoak::run(const HostOptions& given) {
    // A copy, so that the default seed filled in below reaches the session as well as the monkey.
    HostOptions options = given;
    if (!options.seed) options.seed = DEFAULT_SEED;
    const uint64_t seed = *options.seed;
    const uint64_t events =
        options.monkeyEvents ? *options.monkeyEvents : (options.monkeyReplay ? *options.monkeyReplay + 1 : 0);

    // Declared before the monkey, which holds a reference to it as its target, and so destroyed
    // after it.
    HostSession session(options, true);
    std::string error;
    if (!session.start(error)) {
        engine::Log::error("ossavale: ", error);
        return 1;
    }
    // Installed after start(), so these handlers cover the run and not the loading. Until the
    // first event is prepared they write the initial text of crashLine.
    catchCrashes();
    const double residentAtStart = residentMegabytes();
    MonkeyRunner monkey(
        events, seed, session, [] { return MonkeyView::look(); }, options.monkeyReplay);

    // Pages seen for the first time fill caches (pictures, sounds, the driver's shaders): growth
    // after the first tenth of the events (and 25 at least, which visit most pages) tells a leak.
    const uint64_t warmUpEvents = std::max<uint64_t>({1, events / 10, std::min<uint64_t>(25, events / 2)});
    // Stays at the start value when the run ends before the warm-up does. 1000 events warm up for
    // 100, 100 events for 25, and 20 events for 10.
    double residentWarm = residentAtStart;
    // No event has this index, so event 0 counts as new and gets its crash line.
    uint64_t prepared = UINT64_MAX;
    int relaunches = 0;
    while (true) {
        // A game that ends itself during the last event is not opened again, as eventsPlayed()
        // already counts that event.
        if (session.hasEnded()) {
            // The game ended itself (yes in its exit question): a child opens it again, on the same files.
            if (!session.endedByGame() || monkey.eventsPlayed() >= events) break;
            // The monkey is kept across the relaunch, so its event count and random draws go on
            // where they were.
            if (!session.relaunch(error)) {
                engine::Log::error("ossavale: ", error);
                std::printf("monkey: FINDING at event %llu (seed %llu): the game did not start again: %s\n",
                            static_cast<unsigned long long>(monkey.eventIndex()), static_cast<unsigned long long>(seed),
                            error.c_str());
                return 1;
            }
            ++relaunches;
        }
        const ScriptRunner::Step step = monkey.next();
        // Done and Failed both leave here; failure() tells them apart after the loop.
        if (step != ScriptRunner::Step::Frame) break;
        // An event can last many frames; its crash line is written once, before its first session
        // frame.
        if (monkey.eventIndex() != prepared) {
            prepared = monkey.eventIndex();
            prepareCrashLine(seed, prepared);
            if (prepared == warmUpEvents) residentWarm = residentMegabytes();
        }
        // Just the game's frame is timed, not the monkey's look at the scene or its choice of an
        // event.
        const double before = threadCpuSeconds();
        session.frame(ScriptRunner::FRAME_SECONDS);
        monkey.frameDone(threadCpuSeconds() - before,
                         engine::Director::getInstance()->getEventDispatcher()->isEnabled());
        // Stops before another next() can begin a new event, so eventIndex() still names the one
        // that failed.
        if (!monkey.failure().empty()) break;
    }
    // Read before finish(), so that it compares a running game with a running game.
    const double residentAtEnd = residentMegabytes();
    session.finish();

    // From 161.4 MB to 162.0 MB is +0.4 %. The test avoids dividing by zero when the memory could
    // not be read.
    const double growth = residentWarm > 0.0 ? (residentAtEnd - residentWarm) / residentWarm * 100.0 : 0.0;
    std::printf(
        "monkey: seed %llu, %llu events: resident memory %.1f MB at the start, %.1f MB after %llu events, "
        "%.1f MB at the end (%+.1f %% since event %llu)\n",
        static_cast<unsigned long long>(seed), static_cast<unsigned long long>(monkey.eventsPlayed()), residentAtStart,
        residentWarm, static_cast<unsigned long long>(warmUpEvents), residentAtEnd, growth,
        static_cast<unsigned long long>(warmUpEvents));
    if (relaunches > 0) {
        std::printf("monkey: the game ended itself and was launched again %d time%s\n", relaunches,
                    relaunches == 1 ? "" : "s");
    }
    // The replay command has the same form as in prepareCrashLine(), so change both together.
    if (!monkey.failure().empty()) {
        std::printf(
            "monkey: FINDING at event %llu (seed %llu): %s\n"
            "monkey: replay with: ossavale --headless --seed %llu --monkey-replay %llu\n",
            static_cast<unsigned long long>(monkey.eventIndex()), static_cast<unsigned long long>(seed),
            monkey.failure().c_str(), static_cast<unsigned long long>(seed),
            static_cast<unsigned long long>(monkey.eventIndex()));
        return 1;
    }
    std::printf("monkey: no finding\n");
    std::fflush(stdout);
    return 0;
}

}  // namespace host
