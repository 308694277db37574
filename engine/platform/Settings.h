#pragma once
// The settings store: typed values under string keys that survive between runs.
//
// File: settings.xml in the writable directory (FileUtils), read on first use:
//   <settings>
//     <bool key="UDEF_FIRSTRUN">false</bool>
//     <int key="POS_PEDINA">3</int>
//     <float key="ARCHMAP_ZOOM">0.75</float>
//     <double key="D">0.1</double>
//     <string key="LAST_VERSION_INSTALLED">1.3.0</string>
//   </settings>
// Booleans are "true"/"false"; numbers are written so they read back to the same value.
//
// Every key has one type, the one it was last set with. A get under another type (getInt of a
// key stored as a bool) returns the caller's default, as for a missing key.
//
// Sets change memory only and mark the store dirty; flush() writes the whole file atomically
// when dirty and records "settings written" in the trace with the keys changed since the last
// flush. Setting a key to the value it already holds changes nothing.
//
// Bad data: a missing file starts an empty store. The file is read key by key: an entry that
// cannot be read (an unknown element, a key missing, a value that does not parse as its type,
// stray text, an element cut short at the end of a truncated file) is dropped with one log line
// and the others are kept; of a key given twice the first entry wins. The file as it was is then
// copied to settings.xml.bad (settings.xml.bad.1, .2... if that exists) before the next write,
// which does not happen while that copy cannot be made. A file that is no settings file at all
// (unreadable, empty, not XML, another root) is renamed to such a .bad name with one log line and
// the store starts empty; if it cannot be moved aside, the store keeps working in memory but
// refuses to write the file. Nothing of a bad file is ever overwritten.
//
// A process-wide singleton on the main thread. Strings are text without NUL characters.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Settings {
public:
    static Settings& getInstance();

    bool getBool(std::string_view key, bool defaultValue = false);
    int getInt(std::string_view key, int defaultValue = 0);
    float getFloat(std::string_view key, float defaultValue = 0.f);
    double getDouble(std::string_view key, double defaultValue = 0.0);
    std::string getString(std::string_view key, std::string_view defaultValue = {});

    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setDouble(std::string_view key, double value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key);
    void removeKey(std::string_view key);

    // Writes the file when something changed since the last write. False plus a log line when
    // the write fails (the changes stay pending) or the store may not write (see above).
    bool flush();
    bool isDirty() const { return !changedKeys_.empty(); }

    // Drops what is in memory, unsaved changes included, and reads the file again from the
    // current writable directory. Hosts call it after setting the writable directory; tests
    // call it to start from what is on disk.
    void reloadFromDisk();

    // writable directory + "settings.xml", as it was when the store read it: a store keeps to the
    // file it read until reloadFromDisk(), so it never writes over a file it has not read.
    std::string getFilePath() const;

private:
    using Value = std::variant<bool, int, float, double, std::string>;

    Settings() = default;
    void ensureLoaded();
    void load();
    // Moves an unreadable file out of the way; false when it could not be moved.
    bool moveAside(const std::string& path, std::string_view fault);
    // path + ".bad", or ".bad.1" ... ".bad.99" when taken; empty when all are.
    static std::string freeNameAside(const std::string& path);
    void set(std::string_view key, Value value);
    template <class T>
    T get(std::string_view key, T defaultValue);

    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> changedKeys_;
    std::string filePath_;  // set by load()
    bool loaded_ = false;
    bool writeRefused_ = false;
    std::optional<std::string> unreadCopy_;  // a file read only in part, as it was, until copied aside
};

}  // namespace engine
