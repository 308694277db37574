/*
 * Builds one JSON line per event and writes it to the open file, or keeps it in memory when there
 * is none. The static functions reach a trace through one process-wide pointer that does not own
 * it. After a failed write the file is closed, so later lines go to memory, and events() searches
 * only the lines held there.
 */
#include "engine/base/Trace.h"

#include <cassert>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace {
// Returns the pointer by reference so that callers can set it as well as read it.
Trace*& currentTrace() {
    static Trace* trace = nullptr;
    return trace;
}
}  // namespace

Trace::Trace() = default;

Trace::~Trace() {
    closeFile();
    if (currentTrace() == this) currentTrace() = nullptr;
}

bool Trace::openFile(const std::string& path) {
    // The earlier file is closed even if the new one then fails to open, which leaves the trace in
    // memory.
    closeFile();
    // Binary mode keeps each newline a single byte on Windows too, so traces compare equal across
    // platforms.
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        Log::error("trace: cannot open '", path, "' for writing; keeping the trace in memory");
        return false;
    }
    filePath_ = path;
    return true;
}

void Trace::closeFile() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    filePath_.clear();
}

double Trace::now() const {
    if (!timeSource_) return 0.0;
    // Microseconds keep lines short and stable while still telling frames apart.
    return std::round(timeSource_() * 1e6) / 1e6;
}

void Trace::record(std::string_view event, const nlohmann::ordered_json& fields) {
    assert((fields.is_null() || fields.is_object()) && "trace fields must be a JSON object");
    // The ordered type keeps insertion order; the plain json type would sort the keys.
    nlohmann::ordered_json line;
    line["t"] = now();
    line["event"] = event;
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items()) {
            assert(key != "t" && key != "event" && "trace fields must not reuse t or event");
            line[key] = value;
        }
    }
    // Replacement keeps a bad UTF-8 file name from throwing out of the game logic.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (file_) {
        text += '\n';
        // fwrite() may only fill the buffer, so a full disk can show up first in fflush(); both
        // results count.
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
            // Logged before closeFile(), which clears the path.
            Log::error("trace: cannot write to '", filePath_, "'; keeping the trace in memory");
            closeFile();
            // Lines in memory carry no newline, so the one added for the file comes off again.
            text.pop_back();
            lines_.push_back(std::move(text));
        }
        return;
    }
    lines_.push_back(std::move(text));
}

std::vector<nlohmann::json> Trace::events(std::string_view event) const {
    std::vector<nlohmann::json> result;
    for (const std::string& text : lines_) {
        // With exceptions turned off, a line that does not parse comes back as a discarded value
        // and is skipped.
        nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_discarded()) continue;
        if (event.empty() || parsed.value("event", std::string()) == event) result.push_back(std::move(parsed));
    }
    return result;
}

Trace* Trace::current() { return currentTrace(); }

void Trace::setCurrent(Trace* trace) { currentTrace() = trace; }

void Trace::recordEvent(std::string_view event, const nlohmann::ordered_json& fields) {
    if (Trace* trace = currentTrace()) trace->record(event, fields);
}

}  // namespace engine
