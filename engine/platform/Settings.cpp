/*
 * Keeps typed values by key in memory and saves them as one XML file in the writable directory.
 * The first access loads the file through ensureLoaded(); setters and removeKey() then change
 * values_ and note the key in changedKeys_, and nothing reaches the disk until flush() writes the
 * whole map anew. load() treats damage in two ways. A file that is useless as a whole is renamed
 * aside, and if that fails writeRefused_ blocks saving. A file with some bad entries gives up the
 * good ones, and its bytes wait in unreadCopy_ until flush() has stored them under a free name.
 */
#include "engine/platform/Settings.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {
constexpr const char* kFileName = "settings.xml";
// flush() picks the element name by the variant's index, so the order here must be that of the
// variant's types: index 2 is float. parseValue() compares with the same names, so a renamed or
// added type has to change in both places.
constexpr const char* kTypeNames[] = {"bool", "int", "float", "double", "string"};

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\r\n";
    // " 12\n" gives "12"; text of nothing but white space gives an empty view.
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

template <class T>
bool parseNumber(std::string_view text, T& out) {
    text = trimmed(text);
    if (text.empty()) return false;
    // from_chars() ignores the locale and skips no leading space, hence the trimming. The whole
    // text must be used up: "12a" stops at the 'a' and fails, and so does an int too large for its
    // type.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

template <class T>
std::string formatNumber(T value) {
    char buffer[64];
    // to_chars() without a precision writes the shortest text that reads back as the same number,
    // so 0.1f is stored as "0.1" and loses nothing over a save and a load.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    assert(error == std::errc() && "a number always fits 64 characters");
    (void)error;
    return std::string(buffer, end);
}

// Reads one element into a value; false when its name or text is not one of ours.
bool parseValue(const pugi::xml_node& element, std::string_view& type, std::variant<bool, int, float, double, std::string>& out) {
    type = element.name();
    int children = 0;
    for (pugi::xml_node child : element.children()) {
        // A value is at most one piece of text. child_value() returns only the first piece, so an
        // element with a nested element, a comment or a second piece is refused rather than read
        // in part.
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) return false;
        ++children;
    }
    if (children > 1) return false;
    std::string_view text = element.child_value();
    if (type == "bool") {
        std::string_view word = trimmed(text);
        if (word != "true" && word != "false") return false;
        out = word == "true";
        return true;
    }
    if (type == "int") {
        int value = 0;
        if (!parseNumber(text, value)) return false;
        out = value;
        return true;
    }
    if (type == "float") {
        float value = 0.f;
        if (!parseNumber(text, value)) return false;
        out = value;
        return true;
    }
    if (type == "double") {
        double value = 0.0;
        if (!parseNumber(text, value)) return false;
        out = value;
        return true;
    }
    if (type == "string") {
        // Strings are not trimmed, as their spaces belong to the value. An element without text is
        // a valid empty string, but a bad number or bool.
        out = std::string(text);
        return true;
    }
    return false;
}

template <class V>
bool sameValue(const V& a, const V& b) {
    // The type is part of what is saved, so int 1 and float 1 are different values.
    if (a.index() != b.index()) return false;
    if (const float* x = std::get_if<float>(&a)) {
        float y = std::get<float>(b);
        // Plain == would call 0 and -0 equal and lose that change, and would call NaN different
        // from itself, so that setting NaN again would count as a change each time.
        return *x == y ? std::signbit(*x) == std::signbit(y) : (std::isnan(*x) && std::isnan(y));
    }
    if (const double* x = std::get_if<double>(&a)) {
        double y = std::get<double>(b);
        return *x == y ? std::signbit(*x) == std::signbit(y) : (std::isnan(*x) && std::isnan(y));
    }
    return a == b;
}

// Whether the element's own end tag was read before the parser stopped at `stop`: in a file cut
// short, the last element may hold only the start of its value ("1" of "12").
bool closedBefore(const pugi::xml_node& element, std::string_view data, size_t stop) {
    const ptrdiff_t start = element.offset_debug();
    // A negative offset means the position is unknown; the element is then taken as cut short.
    if (start < 0) return false;
    data = data.substr(0, stop + 1);  // the parser stops on the last character it read
    const size_t startTagEnd = data.find('>', static_cast<size_t>(start));
    if (startTagEnd == std::string_view::npos) return false;
    if (data[startTagEnd - 1] == '/') return true;  // <int key="A"/>
    // In a file that ends in <int key="A">1 no "</int>" follows the start tag, so the entry is
    // dropped; with <int key="A">12</int> before the stop it is kept.
    return data.find(std::string("</") + element.name() + ">", startTagEnd) != std::string_view::npos;
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    // pugixml hands over its output in pieces; they are gathered so that flush() can pass the
    // whole text to one atomic write.
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};
}  // namespace

Settings& Settings::getInstance() {
    static Settings* instance = new Settings();
    return *instance;
}

std::string Settings::getFilePath() const {
    // Once loaded, the path stays the one that was read, even if the writable directory is changed
    // afterwards; reloadFromDisk() takes up the new one.
    return loaded_ ? filePath_ : FileUtils::getInstance().getWritablePath() + kFileName;
}

void Settings::ensureLoaded() {
    if (!loaded_) load();
}

void Settings::reloadFromDisk() {
    // load() clears values_ and changedKeys_, so changes not yet flushed are lost here.
    loaded_ = false;
    load();
}

std::string Settings::freeNameAside(const std::string& path) {
    std::error_code error;
    std::string aside = path + ".bad";
    // Tries ".bad", then ".bad.1" to ".bad.99", and gives an empty string when all 100 are taken.
    // symlink_status() does not follow links, so a dangling link also counts as a taken name.
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++n) {
        if (n > 99) return {};
        aside = path + ".bad." + std::to_string(n);
    }
    return aside;
}

// `fault` is worded to follow the file's name in the log line, as in "is empty". False means the
// damaged file is still in its place, and the caller must then keep flush() from replacing it.
bool Settings::moveAside(const std::string& path, std::string_view fault) {
    std::error_code error;
    const std::string aside = freeNameAside(path);
    if (aside.empty()) {
        Log::error("settings: '", path, "' ", fault,
                   "; cannot move it aside (too many .bad files), not writing settings");
        return false;
    }
    std::filesystem::rename(path, aside, error);
    if (error) {
        Log::error("settings: '", path, "' ", fault, "; cannot move it aside: ", error.message(), ", not writing settings");
        return false;
    }
    Log::error("settings: '", path, "' ", fault, "; moved to '", aside, "', starting empty");
    return true;
}

void Settings::load() {
    values_.clear();
    changedKeys_.clear();
    writeRefused_ = false;
    unreadCopy_.reset();
    filePath_ = FileUtils::getInstance().getWritablePath() + kFileName;
    // Set before anything is read, so that each way out of here, with the file missing or damaged
    // too, counts as loaded and the next access does not try again.
    loaded_ = true;

    const std::string path = filePath_;
    std::error_code error;
    auto status = std::filesystem::symlink_status(path, error);
    // No file is the normal first start: empty settings and no log line. A dangling link is not
    // "not found"; it goes on and fails as unreadable.
    if (status.type() == std::filesystem::file_type::not_found) return;

    std::string fault;
    std::string data;
    {
        std::ifstream in(path, std::ios::binary);
        // Opening a folder as a stream can succeed on some systems, so the type is checked as
        // well.
        if (!in || !std::filesystem::is_regular_file(path, error)) {
            fault = "cannot be read";
        } else {
            data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (in.bad()) fault = "cannot be read";
        }
    }

    // Filled apart from values_, which therefore stays empty when the file turns out to be
    // unusable.
    std::map<std::string, Value, std::less<>> loaded;
    if (fault.empty() && data.empty()) fault = "is empty";
    if (fault.empty()) {
        pugi::xml_document document;
        // Line ends stay as written so a string holding "\r" reads back unchanged; a string of
        // spaces only is kept as text.
        unsigned options = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
        pugi::xml_parse_result result = document.load_buffer(data.data(), data.size(), options);
        // After a parse error the document still holds what was read up to it. So the root decides
        // first: with <settings> there, even a broken file goes on to have its complete entries
        // rescued.
        pugi::xml_node root = document.document_element();
        const std::string notWellFormed = std::string("is not well-formed XML (") + result.description() + " at byte " +
                                          std::to_string(result.offset) + ")";
        if (std::string_view(root.name()) != "settings") {
            fault = result ? std::string("has no <settings> root") : notWellFormed;
        } else {
            // One unreadable entry costs that entry only: the others are kept, the file as it was
            // is copied aside before the next write.
            std::vector<std::string> dropped;
            if (!result) dropped.push_back(notWellFormed + ", read up to there");
            for (pugi::xml_node node : root.children()) {
                if (node.type() == pugi::node_pcdata) {
                    if (!trimmed(node.value()).empty()) dropped.push_back("has stray text under <settings>");
                    continue;
                }
                // Comments and the like are passed over and do not count as damage.
                if (node.type() != pugi::node_element) continue;
                pugi::xml_attribute keyAttribute = node.attribute("key");
                const std::string key = keyAttribute.value();
                if (!keyAttribute || key.empty()) {
                    dropped.push_back(std::string("has a <") + node.name() + "> without a key");
                    continue;
                }
                // Needed only after a parse error; in a well-formed file each element is closed.
                if (!result && !closedBefore(node, data, result.offset)) {
                    dropped.push_back("is cut short in key '" + key + "'");
                    continue;
                }
                std::string_view type;
                Value value;
                if (!parseValue(node, type, value)) {
                    dropped.push_back(std::string("has a bad <") + node.name() + "> for key '" + key + "'");
                    continue;
                }
                // The first entry of a key wins, as the file is read from the top.
                if (!loaded.emplace(key, std::move(value)).second) {
                    dropped.push_back("has key '" + key + "' twice; the first one is kept");
                }
            }
            for (const std::string& what : dropped) {
                Log::error("settings: '", path, "' ", what, "; the file is copied to a .bad file before the next save");
            }
            // The raw bytes are kept, not the parsed part, so that the copy holds just what could
            // not be read. They are written only if a later flush() has something to save.
            if (!dropped.empty()) unreadCopy_ = std::move(data);
        }
    }

    if (!fault.empty()) {
        // After a successful move the name is free and saving may go on from empty settings.
        // Otherwise flush() refuses to write until a reload finds the file usable or gone.
        writeRefused_ = !moveAside(path, fault);
        return;
    }
    values_ = std::move(loaded);
}

template <class T>
T Settings::get(std::string_view key, T defaultValue) {
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // The stored type must be exactly T. Nothing is converted: a key saved as int 3 and asked for
    // with getFloat() gives the default.
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return defaultValue;
}

bool Settings::getBool(std::string_view key, bool defaultValue) { return get<bool>(key, defaultValue); }
int Settings::getInt(std::string_view key, int defaultValue) { return get<int>(key, defaultValue); }
float Settings::getFloat(std::string_view key, float defaultValue) { return get<float>(key, defaultValue); }
double Settings::getDouble(std::string_view key, double defaultValue) { return get<double>(key, defaultValue); }
std::string Settings::getString(std::string_view key, std::string_view defaultValue) {
    return get<std::string>(key, std::string(defaultValue));
}

void Settings::set(std::string_view key, Value value) {
    // load() drops entries with an empty key, so such a value would not come back after a save.
    assert(!key.empty() && "settings keys cannot be empty");
    ensureLoaded();
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Setting the value already held marks nothing, so a flush() after it has no reason to
        // write. Setting A from 1 to 2 and back to 1 does leave A marked.
        if (sameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    changedKeys_.emplace(key);
}

void Settings::setBool(std::string_view key, bool value) { set(key, value); }
void Settings::setInt(std::string_view key, int value) { set(key, value); }
void Settings::setFloat(std::string_view key, float value) { set(key, value); }
void Settings::setDouble(std::string_view key, double value) { set(key, value); }
void Settings::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

bool Settings::hasKey(std::string_view key) {
    ensureLoaded();
    // Says nothing of the type: a key can be present while a getter of another type still returns
    // its default.
    return values_.find(key) != values_.end();
}

void Settings::removeKey(std::string_view key) {
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // The key is noted although it is gone; without this flush() would see no change and the entry
    // would come back at the next load.
    changedKeys_.emplace(key);
}

bool Settings::flush() {
    ensureLoaded();
    // Without changes nothing is written and the result is true, even when writing is refused or a
    // copy of the unread file is still due.
    if (changedKeys_.empty()) return true;
    const std::string path = getFilePath();
    if (writeRefused_) {
        return FileUtils::getInstance().reportFailedWrite(path, "an unreadable copy is still in its place");
    }
    if (unreadCopy_) {
        // What could not be read must survive this write: a copy aside first, or no write.
        const std::string aside = freeNameAside(path);
        if (aside.empty()) {
            return FileUtils::getInstance().reportFailedWrite(path, "no free name for the copy of the unread file");
        }
        // A failure has already been reported by the write itself. unreadCopy_ is then kept, so
        // the next flush() tries the copy again before it touches the settings file.
        if (!FileUtils::getInstance().writeFileAtomically(aside, *unreadCopy_)) return false;
        // Dropped as soon as the copy is on disk, so if the write below fails, a second flush()
        // makes no second copy.
        unreadCopy_.reset();
    }

    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = document.append_child("settings");
    for (const auto& [key, value] : values_) {
        pugi::xml_node element = root.append_child(kTypeNames[value.index()]);
        element.append_attribute("key") = key.c_str();
        std::string text = std::visit(
            [](const auto& v) -> std::string {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                    return v ? "true" : "false";
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return v;
                } else {
                    return formatNumber(v);
                }
            },
            value);
        // An empty string gets no text node; the bare element reads back as "".
        if (!text.empty()) element.append_child(pugi::node_pcdata).set_value(text.c_str());
    }
    StringWriter writer;
    document.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);

    // changedKeys_ is still full here, so after a failure the next flush() tries the same changes
    // again.
    if (!FileUtils::getInstance().writeFileAtomically(path, writer.text)) return false;

    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    nlohmann::ordered_json written = nlohmann::ordered_json::object();
    // The file holds all settings, but the trace names just the changed ones. With A set to 3 and
    // B removed, the values are {"A": 3, "B": null}.
    for (const std::string& key : changedKeys_) {
        keys.push_back(key);
        auto it = values_.find(key);
        if (it == values_.end()) {
            written[key] = nullptr;
        } else {
            std::visit([&](const auto& v) { written[key] = v; }, it->second);
        }
    }
    changedKeys_.clear();
    Trace::recordEvent("settings written", {{"keys", keys}, {"values", written}});
    return true;
}

}  // namespace engine
