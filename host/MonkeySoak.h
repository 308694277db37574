#pragma once
// MonkeySoak: the headless soak run (--monkey EVENTS, --monkey-replay INDEX, with --seed S). It
// starts a headless session, lets a MonkeyRunner play, and prints on stdout the resident memory
// at the start, after the first tenth of the events (25 at least: the pages seen first fill caches), at the
// end, the growth since that tenth, and the verdict:
//   monkey: seed 7, 1000 events: resident memory 94.7 MB at the start, 161.4 MB after 100 events,
//           162.0 MB at the end (+0.4 % since event 100)           (one line)
//   monkey: no finding
// When the game ends itself (yes in its exit question) before the last event, it is launched again
// from its first scene on the same data folder (HostSession::relaunch), as a child would open it
// again, and the events count on; a line before the verdict says how often:
//   monkey: the game ended itself and was launched again 2 times
// or, at the first finding (a crash or sanitizer report, a frame over 700 ms of CPU, input off for
// more than 5 s of game time), the seed and event index and the command that replays it:
//   monkey: FINDING at event 412 (seed 7): a frame took 812 ms of CPU
//   monkey: replay with: ossavale --headless --seed 7 --monkey-replay 412
// Returns the exit code: 0 no finding, 1 a finding or a session that would not start.
#include "host/HostOptions.h"

namespace host {

class MonkeySoak {
public:
    // The seed when --seed is not given, so that every soak run can be replayed.
    static constexpr uint64_t DEFAULT_SEED = 1;

    static int run(const HostOptions& options);
};

}  // namespace host
