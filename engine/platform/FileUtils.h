#pragma once
// File utilities: where the game's files are and how they are read and written.
//
// - The writable directory holds what the game saves (settings, progress, the saved canvas).
//   getWritablePath() is absolute and ends in '/', so callers append a file name directly. It is
//   created when set; a relative one is taken from the working directory at that moment.
// - Assets are found through an ordered list of search paths; relative entries are taken under
//   the asset root. Per-language and per-aspect folders are just more entries, added by the game
//   in front of the general ones. A relative file name resolves to the first entry holding it;
//   an absolute one is used as it stands.
// - Reads return the whole file; a missing or unreadable file gives an empty result and one
//   log line naming the file. Writes are atomic: a temporary file in the same directory, fsync,
//   rename over the target, fsync of the directory, so a crash leaves the old or the new
//   contents, never a mix; the temporary file such a crash leaves is deleted by the next write of
//   the same file. Each write is recorded in the trace as "file written", with the path
//   relative to the writable directory (just the file name for a file elsewhere).
// - Relative paths read from data files go through joinUnderRoot(), which refuses anything that
//   would leave its root.
//
// A process-wide singleton on the main thread; it lives until the process ends.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Creates the directory (and its parents) when missing; false plus a log line when that fails.
    bool setWritablePath(const std::string& path);
    // Absolute, with a trailing '/'. Until set: $XDG_DATA_HOME/ossavale/ or ~/.local/share/ossavale/,
    // or ossavale-data/ in the working directory without a home.
    const std::string& getWritablePath();

    // The folder relative search paths are taken under (default: the working directory).
    void setAssetRoot(const std::string& path);
    const std::string& getAssetRoot() const { return assetRoot_; }

    // Ordered, first match wins. The list starts as {""}: the asset root itself.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of the first search path holding a regular file of that name; absolute names
    // are returned unchanged; empty when nothing matches (no log: callers probe for optional files).
    // A relative name with a ".." component is never looked up: empty, with one log line.
    std::string fullPathForFilename(std::string_view filename) const;
    // Whether the name resolves to a regular file (absolute, or through the search paths).
    bool isFileExist(std::string_view filename) const;

    // The whole file, resolved like fullPathForFilename.
    std::vector<uint8_t> getDataFromFile(std::string_view filename) const;
    std::string getStringFromFile(std::string_view filename) const;

    // Relative paths are taken under the writable directory. False on failure, in which case the
    // old file, if any, is untouched, and the failure is reported (reportFailedWrite).
    bool writeFileAtomically(std::string_view path, const void* bytes, size_t size);
    bool writeFileAtomically(std::string_view path, std::string_view contents) {
        return writeFileAtomically(path, contents.data(), contents.size());
    }
    // A write that did not happen: one log line, an "analytics" trace event of category "Error"
    // (action: the file as traced, label: "cannot write: " + why) and one more failed write
    // counted. Returns false. Stores that refuse a write of their own report it here too.
    bool reportFailedWrite(const std::string& path, std::string_view why);
    // Failed writes since the process started; a host compares it over a run.
    size_t getFailedWriteCount() const { return failedWrites_; }

    // Relative paths are taken under the writable directory. False when nothing was removed.
    bool removeFile(std::string_view path);

    // root + "/" + relative, or empty plus one log line (naming `source`, the data file the
    // path came from) when `relative` is empty, absolute, holds a backslash or a NUL, or has a
    // ".." component. "." components and repeated slashes are harmless and allowed.
    static std::string joinUnderRoot(std::string_view root, std::string_view relative, std::string_view source = {});

    static bool isAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

private:
    // Deletes the files named `prefix` plus mkstemp's six characters in `directory`.
    static void removeLeftTemporaries(const std::string& directory, const std::string& prefix);
    FileUtils();
    std::string resolveWritable(std::string_view path);
    // The writable-relative name when `path` lies in the writable directory, else its file name.
    std::string nameForTrace(const std::string& path) const;

    std::string writablePath_;
    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
    size_t failedWrites_ = 0;
};

}  // namespace engine
