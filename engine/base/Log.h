#pragma once
// One-line logging for bad data: a missing file, a malformed document, a value out of range.
// Each call writes exactly one line, "[level] message", to the sink: stderr by default.
// Tests swap the sink (or hold a Log::Capture) to check which fault was reported.
// Main thread only, like the rest of the engine.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    // Receives the level and the formatted line without its trailing newline.
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    // Lines below the minimum level are dropped before they reach the sink (default: Info).
    static void setMinimumLevel(LogLevel level);
    static LogLevel getMinimumLevel();

    // Installs a sink and returns the previous one; an empty sink restores stderr.
    static Sink setSink(Sink sink);

    static void write(LogLevel level, std::string_view message);

    // The parts are streamed one after another: Log::error("settings.xml: bad value '", text, "'").
    template <class... Parts>
    static void debug(const Parts&... parts) { format(LogLevel::Debug, parts...); }
    template <class... Parts>
    static void info(const Parts&... parts) { format(LogLevel::Info, parts...); }
    template <class... Parts>
    static void warning(const Parts&... parts) { format(LogLevel::Warning, parts...); }
    template <class... Parts>
    static void error(const Parts&... parts) { format(LogLevel::Error, parts...); }

    static std::string_view levelName(LogLevel level);

    // Collects every line written while it lives (at any level), then puts the previous sink
    // and minimum level back.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<std::string>& lines() const { return lines_; }
        // True when some captured line contains `text`.
        bool contains(std::string_view text) const;
        void clear() { lines_.clear(); }

    private:
        std::vector<std::string> lines_;
        Sink previousSink_;
        LogLevel previousLevel_;
    };

private:
    template <class... Parts>
    static void format(LogLevel level, const Parts&... parts) {
        if (level < getMinimumLevel()) return;
        std::ostringstream out;
        (out << ... << parts);
        write(level, out.str());
    }
};

}  // namespace engine
