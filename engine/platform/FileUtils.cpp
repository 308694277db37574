/*
 * Turns file names into paths and does the reading, replacing and removing behind them. Reads go
 * through fullPathForFilename(), which tries the search paths in order; they test for a regular
 * file again because an absolute name comes back untested. Writes and removals go through
 * resolveWritable(), which ignores the search paths and puts relative names under the writable
 * directory. The first relative write settles that directory on its default unless
 * setWritablePath() succeeded before, so a host sets it before anything is saved. A failed
 * writeFileAtomically() ends in reportFailedWrite(), which keeps the count and the trace of such
 * failures.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace engine {
namespace {
// An empty path stays empty: a slash added to it would turn "no folder" into the file system's
// root. "img" becomes "img/", and "img/" is left alone.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// stat() follows symbolic links, so a link to a regular file counts, while a folder, a dangling
// link or a missing name does not.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Relative folders are taken from the working directory now: a later relative file name is then
// never joined to a relative folder twice, and a later change of directory moves nothing.
std::string absoluteFolder(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // lexically_normal() folds "." and ".." by text alone: in /home/u, "a/../b" becomes
    // "/home/u/b". If the working directory cannot be read, the path is returned as given.
    return error ? path : absolute.lexically_normal().string();
}

std::string defaultWritablePath() {
    // The test for '/' passes over an empty or relative value, so a badly set variable falls
    // through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return withTrailingSlash(xdg) + "ossavale/";
    }
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return withTrailingSlash(home) + ".local/share/ossavale/";
    }
    return withTrailingSlash(absoluteFolder("ossavale-data"));
}

// Reads a whole regular file; false when it cannot be opened or read to its end.
template <class Container>
bool readWholeFile(const std::string& path, Container& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    // tellg() gives -1 when the position cannot be had; that must be caught before the cast to
    // size_t makes a huge number of it.
    std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<size_t>(size));
    // An empty file skips the read and succeeds with an empty container. A file that shrank after
    // it was measured fails the read, and the partial contents are cleared so that no caller takes
    // them for the whole.
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        out.clear();
        return false;
    }
    return true;
}

// Whether a relative path has a ".." component, the one way a name can climb out of a folder.
bool climbsOut(std::string_view relative) {
    // Compares whole components, so "a/../b" and "a/.." climb out but "..a/b" and "a..b" do not.
    // After the last component start is one past the size, which ends the loop.
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        if (relative.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

bool writeAll(int fd, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        // write() may take fewer bytes than it was given, so the loop goes on from where it
        // stopped. A call interrupted by a signal before it wrote anything is repeated; any other
        // error leaves errno set for the caller's message.
        ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}
}  // namespace

FileUtils& FileUtils::getInstance() {
    // Never deleted, so code that runs while static objects are destroyed at exit can still use
    // it.
    static FileUtils* instance = new FileUtils();
    return *instance;
}

FileUtils::FileUtils() : searchPaths_{""} {}

bool FileUtils::setWritablePath(const std::string& given) {
    if (given.empty()) {
        Log::error("files: the writable directory cannot be empty");
        return false;
    }
    const std::string path = absoluteFolder(given);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // The second test catches a path that exists but is no folder, which need not set an error;
    // hence the two forms of the message.
    if (error || !std::filesystem::is_directory(path, error)) {
        Log::error("files: cannot create the writable directory '", path,
                   "': ", error ? error.message() : std::string("not a directory"));
        return false;
    }
    // Set only on success: after a failed call the former directory stays in use.
    writablePath_ = withTrailingSlash(path);
    return true;
}

const std::string& FileUtils::getWritablePath() {
    // The default is worked out once and kept, so later changes of the environment have no effect.
    // It is kept even when the directory could not be created, so the result is never empty.
    if (writablePath_.empty()) {
        std::string path = defaultWritablePath();
        std::error_code error;
        std::filesystem::create_directories(path, error);
        if (error) Log::error("files: cannot create the writable directory '", path, "': ", error.message());
        writablePath_ = path;
    }
    return writablePath_;
}

void FileUtils::setAssetRoot(const std::string& path) {
    // Unlike the writable directory, a relative root is not made absolute, so it follows a change
    // of working directory.
    assetRoot_ = withTrailingSlash(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    // This also drops the initial "" entry; a caller that still wants files directly under the
    // asset root lists "" itself.
    searchPaths_.clear();
    for (const std::string& path : paths) addSearchPath(path);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string entry = withTrailingSlash(path);
    for (const std::string& existing : searchPaths_) {
        // Entries are compared with their slash added, so "img" and "img/" are one. An entry
        // already listed keeps its place, even when it is added again with front set.
        if (existing == entry) return;
    }
    if (front) {
        // Of several entries added in front one after another, the last is searched first: A, then
        // B gives B, A.
        searchPaths_.insert(searchPaths_.begin(), std::move(entry));
    } else {
        searchPaths_.push_back(std::move(entry));
    }
}

std::string FileUtils::fullPathForFilename(std::string_view filename) const {
    if (filename.empty()) return {};
    if (isAbsolutePath(filename)) return std::string(filename);
    // Names mostly come from data files: one that climbs out of the asset folders finds nothing.
    if (climbsOut(filename) || filename.find('\0') != std::string_view::npos) {
        Log::error("files: '", filename, "' leaves the asset folders; not looked up");
        return {};
    }
    for (const std::string& entry : searchPaths_) {
        // With the root "assets/", the entry "it/" and the name "menu.png" this tries
        // "assets/it/menu.png"; an entry "/data/" ignores the root. Plain joining works because
        // both setters add the trailing slash.
        std::string candidate = isAbsolutePath(entry) ? entry : assetRoot_ + entry;
        candidate += filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(std::string_view filename) const {
    std::string path = fullPathForFilename(filename);
    return !path.empty() && isRegularFile(path);
}

std::vector<uint8_t> FileUtils::getDataFromFile(std::string_view filename) const {
    std::vector<uint8_t> data;
    std::string path = fullPathForFilename(filename);
    // A missing file and an empty one both give an empty result; only the log line tells them
    // apart.
    if (path.empty() || !isRegularFile(path)) {
        Log::error("files: '", filename, "' not found");
    } else if (!readWholeFile(path, data)) {
        Log::error("files: cannot read '", path, "'");
    }
    return data;
}

std::string FileUtils::getStringFromFile(std::string_view filename) const {
    std::string text;
    std::string path = fullPathForFilename(filename);
    if (path.empty() || !isRegularFile(path)) {
        Log::error("files: '", filename, "' not found");
    } else if (!readWholeFile(path, text)) {
        Log::error("files: cannot read '", path, "'");
    }
    return text;
}

std::string FileUtils::resolveWritable(std::string_view path) {
    if (isAbsolutePath(path)) return std::string(path);
    return getWritablePath() + std::string(path);
}

std::string FileUtils::nameForTrace(const std::string& path) const {
    // Reads the member rather than getWritablePath(), so that tracing never creates the default
    // directory. With "/home/u/save/", "/home/u/save/a/b.xml" is traced as "a/b.xml" and
    // "/tmp/x.xml" as "x.xml".
    if (!writablePath_.empty() && path.size() > writablePath_.size() && path.starts_with(writablePath_)) {
        return path.substr(writablePath_.size());
    }
    // Outside the writable directory only the file name is stable from one run to the next.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool FileUtils::writeFileAtomically(std::string_view pathText, const void* bytes, size_t size) {
    if (pathText.empty() || pathText.back() == '/') return reportFailedWrite(std::string(pathText), "not a file name");
    const std::string path = resolveWritable(pathText);
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

    // The temporary file shares the target's directory because rename() is atomic only within one
    // file system. For "a.xml" the name is ".a.xml.tmp-" plus six characters. Old ones are removed
    // before mkstemp(), or the new file would be deleted with them.
    const std::string temporaryPrefix = "." + base + ".tmp-";
    removeLeftTemporaries(directory, temporaryPrefix);
    std::string temporary = directory + temporaryPrefix + "XXXXXX";
    // mkstemp() writes the name it chose over the X's, so from here on the string holds the real
    // name that the rename and the clean-up need.
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return reportFailedWrite(path, std::string("cannot create a temporary file: ") + std::strerror(errno));
    auto fail = [&](const char* step) {
        // errno is saved first, since close() and unlink() may overwrite it.
        int code = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        return reportFailedWrite(path, std::string(step) + ": " + std::strerror(code));
    };
    // mkstemp makes the file 0600; saved files are ordinary user files.
    if (::fchmod(fd, 0644) != 0) return fail("chmod");
    if (!writeAll(fd, static_cast<const uint8_t*>(bytes), size)) return fail("write");
    // The data must be on disk before the rename, or a power cut could leave the new name on
    // contents that were never stored.
    if (::fsync(fd) != 0) return fail("fsync");
    if (::close(fd) != 0) {
        // Marks the descriptor as gone so that fail() does not close it again; its number may by
        // then belong to another file.
        fd = -1;
        return fail("close");
    }
    fd = -1;
    // The target is first touched here, so each earlier failure leaves the old file as it was.
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("rename");
    // The rename itself lives in the directory; without this a crash can bring the old name back.
    int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    Trace::recordEvent("file written", {{"path", nameForTrace(path)}, {"bytes", size}});
    return true;
}

void FileUtils::removeLeftTemporaries(const std::string& directory, const std::string& prefix) {
    // A process killed between making its temporary file and the rename leaves it behind. Writes
    // happen on the main thread of the one game using the folder, so any such file of this name
    // is from an earlier run and its contents are not the file's.
    constexpr size_t kRandomPart = 6;  // mkstemp's XXXXXX
    std::error_code error;
    for (std::filesystem::directory_iterator entries(directory, error), end; !error && entries != end;
         entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        // The exact length spares other files that merely begin with the prefix: for "a.xml" only
        // names of 11 + 6 = 17 characters match.
        if (name.size() == prefix.size() + kRandomPart && name.starts_with(prefix)) {
            // A separate error code, because a file that cannot be removed must not end the loop,
            // which stops on `error`.
            std::error_code ignored;
            std::filesystem::remove(entries->path(), ignored);
        }
    }
}

bool FileUtils::reportFailedWrite(const std::string& path, std::string_view why) {
    Log::error("files: cannot write '", path, "': ", why);
    ++failedWrites_;
    // In the form of the game's analytics "Error" events, so a check finds every error one way.
    Trace::recordEvent("analytics", {{"category", "Error"},
                                     {"action", nameForTrace(path)},
                                     {"label", "cannot write: " + std::string(why)},
                                     {"value", 0}});
    return false;
}

bool FileUtils::removeFile(std::string_view pathText) {
    if (pathText.empty()) return false;
    const std::string path = resolveWritable(pathText);
    if (::unlink(path.c_str()) != 0) {
        // A file that was not there is not logged, but the result is still false.
        if (errno != ENOENT) Log::error("files: cannot remove '", path, "': ", std::strerror(errno));
        return false;
    }
    Trace::recordEvent("file removed", {{"path", nameForTrace(path)}});
    return true;
}

std::string FileUtils::joinUnderRoot(std::string_view root, std::string_view relative, std::string_view source) {
    const char* fault = nullptr;
    // The order matters: front() below needs a path that is not empty. The first fault found is
    // the one reported.
    if (relative.empty()) {
        fault = "is empty";
    } else if (relative.find('\0') != std::string_view::npos) {
        fault = "holds a NUL character";
    } else if (relative.find('\\') != std::string_view::npos) {
        fault = "holds a backslash";
    } else if (relative.front() == '/') {
        fault = "is absolute";
    } else if (climbsOut(relative)) {
        fault = "leaves its folder with '..'";
    }
    if (fault) {
        std::string shown(relative);
        for (char& c : shown) {
            if (c == '\0') c = '?';
        }
        Log::error(source.empty() ? std::string_view("files") : source, ": path '", shown, "' ", fault);
        return {};
    }
    std::string joined(root);
    // An empty root gets no slash, which would make the result absolute; "a" and "b/c" give
    // "a/b/c".
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += relative;
    return joined;
}

}  // namespace engine
