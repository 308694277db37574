/*
 * Reads a line-based text atlas into pages and named regions with texture coordinates. load()
 * fetches the text and its resolved path, and parse() walks it line by line: a page statement
 * opens a page, page settings follow, and region statements then attach to the latest page. A
 * region is checked and its coordinates computed when the next page, the next region or the end of
 * the text closes it. The first error is logged and yields null; textures are requested after the
 * text has been accepted.
 */
#include "skeleton/Atlas.h"

#include <charconv>
#include <sstream>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace skeleton {

namespace {

constexpr int kMaxPageSize = 8192;
constexpr size_t kMaxAtlasBytes = 16u << 20;

// A trailing carriage return is dropped too, so files with Windows line endings parse alike.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The results are views into s and live no longer than its text; runs of blanks yield no empty
// words.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

bool toInt(std::string_view s, int& out) {
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word must be used up: "12px" stops after 12 and is refused, as is a value too
    // large for int.
    return error == std::errc() && end == s.data() + s.size();
}

bool toFilter(std::string_view s, TextureFilter& out) {
    if (s == "nearest") out = TextureFilter::Nearest;
    else if (s == "linear") out = TextureFilter::Linear;
    else if (s == "mipmap") out = TextureFilter::MipMap;
    else return false;
    return true;
}

bool toFormat(std::string_view s, TextureFormat& out) {
    if (s == "rgba8888") out = TextureFormat::RGBA8888;
    else if (s == "rgb888") out = TextureFormat::RGB888;
    else if (s == "rgba4444") out = TextureFormat::RGBA4444;
    else if (s == "rgb565") out = TextureFormat::RGB565;
    else if (s == "alpha") out = TextureFormat::Alpha;
    else return false;
    return true;
}

// Page files must stay inside the atlas's folder.
bool isSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // Tests whole path parts, so "a/../b" is refused and "a..b" passes.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string folderOf(std::string_view file) {
    size_t slash = file.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(file.substr(0, slash));
}

}  // namespace

const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    // The returned pointer refers into regions_, so it must not outlive the atlas.
    for (const AtlasRegion& region : regions_)
        if (region.name == name) return &region;
    return nullptr;
}

std::unique_ptr<Atlas> Atlas::parse(std::string_view text, std::string_view fileName, const TextureLoader& loader) {
    auto atlas = std::unique_ptr<Atlas>(new Atlas);
    int lineNumber = 0;
    std::string fault;
    auto fail = [&](const std::string& message) {
        engine::Log::error("atlas ", fileName, ":", lineNumber, ": ", message);
        return nullptr;
    };
    if (text.size() > kMaxAtlasBytes) return fail("file too large");
    std::unordered_set<std::string> names;
    bool inRegion = false;
    std::vector<bool> pageSized;
    int regionLine = 0;
    // Runs once a region is complete, since its statements may come in any order and rotate
    // affects the bounds check. Returns true at once when no region is open.
    auto finishRegion = [&]() -> bool {
        if (!inRegion) return true;
        // Faults of a region's values are reported at its "region" line.
        int here = lineNumber;
        // Restored on success; on failure it stays, so that fail() prints the region's line.
        lineNumber = regionLine;
        AtlasRegion& r = atlas->regions_.back();
        if (r.width <= 0 || r.height <= 0) {
            fault = "region \"" + r.name + "\" has no bounds";
            return false;
        }
        const AtlasPage& page = atlas->pages_[size_t(r.page)];
        // Rotated regions occupy a swapped rectangle on the page. For width 30, height 50, x 10
        // and a 200 wide page, pw is 50, so u is 0.05 and u2 is 60 / 200 = 0.3.
        int pw = r.rotate ? r.height : r.width, ph = r.rotate ? r.width : r.height;
        if (r.x < 0 || r.y < 0 || r.x + pw > page.width || r.y + ph > page.height) {
            fault = "region \"" + r.name + "\" lies outside its page";
            return false;
        }
        // Zero cannot come from an original statement, which refuses values below 1, so it marks
        // the size as not given.
        if (r.originalWidth == 0) r.originalWidth = r.width;
        if (r.originalHeight == 0) r.originalHeight = r.height;
        r.u = float(r.x) / float(page.width);
        r.v = float(r.y) / float(page.height);
        r.u2 = float(r.x + pw) / float(page.width);
        r.v2 = float(r.y + ph) / float(page.height);
        inRegion = false;
        lineNumber = here;
        return true;
    };
    size_t pos = 0;
    // A page or region line that ends the text leaves pos past text.size(), which ends the loop;
    // the other paths break on end == text.size().
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        size_t space = line.find_first_of(" \t");
        std::string_view keyword = line.substr(0, space);
        // Kept whole for page and region lines, so their names may contain spaces.
        std::string_view rest = space == std::string_view::npos ? std::string_view() : trim(line.substr(space));
        std::vector<std::string_view> args = words(rest);
        std::vector<int> numbers;
        auto ints = [&](size_t count) {
            numbers.clear();
            if (args.size() != count) return false;
            for (std::string_view a : args) {
                int v = 0;
                if (!toInt(a, v)) return false;
                numbers.push_back(v);
            }
            return true;
        };
        if (keyword == "page") {
            if (!finishRegion()) return fail(fault);
            if (!atlas->pages_.empty() && !pageSized.back()) return fail("page without size");
            if (rest.empty()) return fail("page without a file name");
            if (!isSafeRelativePath(rest)) return fail("bad page file name \"" + std::string(rest) + "\"");
            AtlasPage page;
            page.file = std::string(rest);
            std::string folder = folderOf(fileName);
            page.path = folder.empty() ? page.file : folder + "/" + page.file;
            atlas->pages_.push_back(std::move(page));
            // pageSized runs parallel to pages_ and turns true at the size statement; a page
            // without one is refused at the next page, its first region or the end of the text.
            pageSized.push_back(false);
            continue;
        }
        if (atlas->pages_.empty()) return fail("\"" + std::string(keyword) + "\" before the first page");
        AtlasPage& page = atlas->pages_.back();
        if (keyword == "region") {
            if (!finishRegion()) return fail(fault);
            // The size must come first because finishRegion() checks against it and divides by it.
            if (!pageSized.back()) return fail("page without size");
            if (rest.empty()) return fail("region without a name");
            // Names are unique across the pages, so findRegion() has one possible answer.
            if (!names.insert(std::string(rest)).second) return fail("duplicate region \"" + std::string(rest) + "\"");
            AtlasRegion region;
            region.name = std::string(rest);
            region.page = int(atlas->pages_.size()) - 1;
            atlas->regions_.push_back(std::move(region));
            inRegion = true;
            regionLine = lineNumber;
            continue;
        }
        // Page settings are accepted until the page's first region; after that a line belongs to
        // the latest region, so a page's size cannot change under its regions.
        if (!inRegion) {
            if (keyword == "size") {
                if (!ints(2) || numbers[0] < 1 || numbers[1] < 1 || numbers[0] > kMaxPageSize || numbers[1] > kMaxPageSize)
                    return fail("bad size (two integers from 1 to 8192)");
                page.width = numbers[0];
                page.height = numbers[1];
                pageSized.back() = true;
            } else if (keyword == "filter") {
                // mipmap is accepted for minification alone.
                if (args.size() != 2 || !toFilter(args[0], page.minFilter) || !toFilter(args[1], page.magFilter) ||
                    page.magFilter == TextureFilter::MipMap)
                    return fail("bad filter");
            } else if (keyword == "format") {
                if (args.size() != 1 || !toFormat(args[0], page.format)) return fail("bad format");
            } else {
                return fail("unknown page statement \"" + std::string(keyword) + "\"");
            }
            continue;
        }
        AtlasRegion& region = atlas->regions_.back();
        if (keyword == "bounds") {
            if (!ints(4) || numbers[2] < 1 || numbers[3] < 1 || numbers[2] > kMaxPageSize || numbers[3] > kMaxPageSize)
                return fail("bad bounds (x y width height)");
            region.x = numbers[0];
            region.y = numbers[1];
            region.width = numbers[2];
            region.height = numbers[3];
        } else if (keyword == "rotate") {
            if (!ints(1) || (numbers[0] != 0 && numbers[0] != 90)) return fail("bad rotate (0 or 90)");
            region.rotate = numbers[0] == 90;
        } else if (keyword == "offset") {
            if (!ints(2) || std::abs(numbers[0]) > kMaxPageSize || std::abs(numbers[1]) > kMaxPageSize)
                return fail("bad offset");
            region.offsetX = numbers[0];
            region.offsetY = numbers[1];
        } else if (keyword == "original") {
            if (!ints(2) || numbers[0] < 1 || numbers[1] < 1 || numbers[0] > kMaxPageSize || numbers[1] > kMaxPageSize)
                return fail("bad original size");
            region.originalWidth = numbers[0];
            region.originalHeight = numbers[1];
        } else {
            return fail("unknown region statement \"" + std::string(keyword) + "\"");
        }
        if (end == text.size()) break;
    }
    if (!finishRegion()) return fail(fault);
    if (atlas->pages_.empty()) return fail("no page");
    if (!pageSized.back()) return fail("page without size");
    // Loading waits until the text is accepted, so a malformed file requests no textures. Without
    // a loader the pages are left as parsed; one page that fails to load discards the atlas.
    if (loader) {
        for (AtlasPage& page : atlas->pages_) {
            page.texture = loader(page);
            if (!page.texture) {
                engine::Log::error("atlas ", fileName, ": cannot load page \"", page.file, "\"");
                return nullptr;
            }
        }
    }
    return atlas;
}

std::unique_ptr<Atlas> Atlas::load(const std::string& fileName, const TextureLoader& loader) {
    std::string text = engine::FileUtils::getInstance().getStringFromFile(fileName);
    if (text.empty()) {
        engine::Log::error("atlas ", fileName, ": missing or empty");
        return nullptr;
    }
    // The resolved path lets parse() place page files beside the atlas actually found; the given
    // name is used when no path comes back.
    std::string full = engine::FileUtils::getInstance().fullPathForFilename(fileName);
    return parse(text, full.empty() ? fileName : full, loader);
}

}  // namespace skeleton
