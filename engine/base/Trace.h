#pragma once
// The trace: what the game did, one JSON object per line, for end-to-end tests to compare.
//   {"t":1.25,"event":"notification","name":"NOTIFY_EnterForeground"}
// "t" is the time from the trace's time source (the director's clock, in seconds, rounded to
// microseconds) and "event" the kind; the fields follow in the order given. The same script and
// seed must give the same lines, so fields never hold wall-clock times or absolute temp paths.
//
// Ownership: the director owns the game's Trace and makes it current with Trace::setCurrent();
// the host opens its file. Services (notification centre, settings, files, audio, scene
// switches, the bridge, analytics) record through the static Trace::recordEvent(), which does
// nothing while no trace is current, so they work in tests that never set one up.
// Tests make their own Trace, set it current and read lines() back.
//
// Without a file the lines are kept in memory; with a file each line is written and flushed at
// once, so a crash loses at most the line being written. A file that cannot be opened or
// written is reported with one log line and the trace goes on in memory.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Trace {
public:
    using TimeSource = std::function<double()>;

    Trace();
    ~Trace();  // closes the file; stops being current if it was
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Truncates or creates the file and writes every later line to it instead of to memory.
    bool openFile(const std::string& path);
    void closeFile();
    bool isWritingFile() const { return file_ != nullptr; }

    // Where "t" comes from; without one every line has t = 0.
    void setTimeSource(TimeSource source) { timeSource_ = std::move(source); }
    double now() const;

    // `fields` must be a JSON object (or null for none); its members follow "t" and "event".
    void record(std::string_view event, const nlohmann::ordered_json& fields = nullptr);

    // Lines kept in memory (those recorded while no file was open), without newlines.
    const std::vector<std::string>& lines() const { return lines_; }
    void clearLines() { lines_.clear(); }
    // The in-memory lines parsed back, only those of the given event kind (all when empty).
    std::vector<nlohmann::json> events(std::string_view event = {}) const;

    static Trace* current();
    static void setCurrent(Trace* trace);
    // Records to the current trace, if there is one.
    static void recordEvent(std::string_view event, const nlohmann::ordered_json& fields = nullptr);

private:
    TimeSource timeSource_;
    std::FILE* file_ = nullptr;
    std::string filePath_;
    std::vector<std::string> lines_;
};

}  // namespace engine
