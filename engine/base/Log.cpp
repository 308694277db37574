/*
 * Turns each accepted message into one line and passes it to the installed sink, or to stderr
 * while none is set. The sink and the minimum level sit in one state object that the static
 * functions share without a lock. A Capture borrows both: it swaps in its own sink and lowers the
 * level to Debug, then puts the saved pair back when destroyed, so nested captures must end in
 * reverse order.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace engine {
namespace {
struct LogState {
    Log::Sink sink;
    LogLevel minimum = LogLevel::Info;
};

// Built on first use, so a static initializer in another source file can already log.
LogState& state() {
    static LogState s;
    return s;
}

void writeToStderr(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
}
}  // namespace

void Log::setMinimumLevel(LogLevel level) { state().minimum = level; }

LogLevel Log::getMinimumLevel() { return state().minimum; }

Log::Sink Log::setSink(Sink sink) {
    Sink previous = std::move(state().sink);
    state().sink = std::move(sink);
    return previous;
}

std::string_view Log::levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::write(LogLevel level, std::string_view message) {
    // format() makes the same test before it builds the text; this one covers direct callers of
    // write().
    if (level < state().minimum) return;
    std::string line;
    // The longest prefix, "[warning] ", takes 10 characters, so one allocation is enough.
    line.reserve(message.size() + 10);
    line += '[';
    line += levelName(level);
    line += "] ";
    // One record, one line: embedded newlines would split it for anyone reading the log by line.
    for (char c : message) line += (c == '\n' || c == '\r') ? ' ' : c;
    if (state().sink) {
        state().sink(level, line);
    } else {
        writeToStderr(line);
    }
}

Log::Capture::Capture() : previousLevel_(getMinimumLevel()) {
    previousSink_ = setSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
    setMinimumLevel(LogLevel::Debug);
}

Log::Capture::~Capture() {
    setSink(std::move(previousSink_));
    setMinimumLevel(previousLevel_);
}

bool Log::Capture::contains(std::string_view text) const {
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
