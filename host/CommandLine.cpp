/*
 * Turns the argument list into one HostOptions, stopping at the first argument it cannot accept.
 * parse() builds a table from option name to setter, then walks the arguments: plain flags are
 * matched directly, the others are looked up in the table and handed their value. A setter checks
 * its text, with the small parsers where the form matters, and either writes into the options
 * being filled or leaves a fault, which parse() puts behind the option's name. The rule that joins
 * several options is checked after the walk, so their order on the command line does not matter.
 */
#include "host/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace host {
namespace {

// Bounds each side of --size and --pixels, and keeps the casts to int in parseSize() within range.
constexpr int kLargestWindowSide = 16384;

// Takes decimal digits and nothing else. from_chars stops at the first character it cannot use, so
// the end has to be compared too: "12x" stops at the x and is refused, and 18446744073709551616 is
// out of range. After "12x" the 12 may already be in out, which is why the callers parse into a
// local variable first.
bool parseUnsigned(const std::string& text, uint64_t& out) {
    if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" leaves "600x2", which is
// no number. Width and height are written together at the end, so a refused size leaves both as
// they were.
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    uint64_t w = 0, h = 0;
    if (!parseUnsigned(text.substr(0, x), w) || !parseUnsigned(text.substr(x + 1), h)) return false;
    // Compared while still 64 bits wide: narrowed first, 4294967297 would typically turn into 1
    // and pass.
    if (w == 0 || h == 0 || w > kLargestWindowSide || h > kLargestWindowSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars also reads "inf" and "nan", hence the test for a finite value. Fractions such as
    // 0.5 and exponents such as 1e3 are accepted.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out) && out >= 0.0;
}

// A language code as the asset folders name them: letters, then optional "-" or "_" parts.
bool isLanguageCode(const std::string& text) {
    if (text.empty() || text.size() > 16) return false;
    for (char c : text) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && c != '-' && c != '_' && !(c >= '0' && c <= '9')) return false;
    }
    // The loop has checked the characters alone; the first must also be a letter, so "zh-Hans"
    // passes and "-en" does not. This is a check of form: whether texts exist for the code is not
    // asked here.
    return (text.front() >= 'a' && text.front() <= 'z') || (text.front() >= 'A' && text.front() <= 'Z');
}

}  // namespace

// Counts from 1 because argv[0] is the program's name, not an option.
std::optional<HostOptions> CommandLine::parse(int argc, char** argv, std::string& error) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return parse(arguments, error);
}

std::optional<HostOptions> CommandLine::parse(const std::vector<std::string>& arguments, std::string& error) {
    // The setters below hold references into this object, so the table must not outlive the call.
    // On an error the half-filled object is dropped and the caller gets nothing.
    HostOptions options;
    using Setter = std::function<bool(const std::string& value, std::string& fault)>;
    // Makes the setter for a free-text option. The inner function refers to the field itself, not
    // to a copy, and refuses an empty value, so "--data=" is an error rather than a way back to
    // the default.
    auto text = [](std::string& field) {
        return Setter([&field](const std::string& value, std::string& fault) {
            if (value.empty()) {
                fault = "needs a non-empty value";
                return false;
            }
            field = value;
            return true;
        });
    };
    // Each fault is worded to follow the option's name: "--size" with "wants WIDTHxHEIGHT..."
    // reads as one sentence. An option given twice keeps the later value, since its setter simply
    // writes again.
    const std::map<std::string, Setter, std::less<>> valued = {
        {"--size",
         [&](const std::string& value, std::string& fault) {
             if (parseSize(value, options.width, options.height)) return true;
             fault = "wants WIDTHxHEIGHT, each from 1 to " + std::to_string(kLargestWindowSide) + ", not '" + value + "'";
             return false;
         }},
        {"--pixels",
         [&](const std::string& value, std::string& fault) {
             if (parseSize(value, options.pixelsWide, options.pixelsHigh)) return true;
             fault = "wants WIDTHxHEIGHT, each from 1 to " + std::to_string(kLargestWindowSide) + ", not '" + value + "'";
             return false;
         }},
        {"--assets", text(options.assets)},
        {"--data", text(options.data)},
        {"--language",
         [&](const std::string& value, std::string& fault) {
             if (isLanguageCode(value)) {
                 options.language = value;
                 return true;
             }
             fault = "wants a language code such as en, it or zh-Hans, not '" + value + "'";
             return false;
         }},
        {"--app-version", text(options.appVersion)},
        {"--seed",
         [&](const std::string& value, std::string& fault) {
             uint64_t seed = 0;
             if (parseUnsigned(value, seed)) {
                 options.seed = seed;
                 return true;
             }
             fault = "wants a whole number from 0 to 18446744073709551615, not '" + value + "'";
             return false;
         }},
        {"--clock",
         [&](const std::string& value, std::string& fault) {
             double seconds = 0.0;
             if (parseSeconds(value, seconds)) {
                 options.clock = seconds;
                 return true;
             }
             fault = "wants seconds since the epoch (0 or more), not '" + value + "'";
             return false;
         }},
        {"--script", text(options.script)},
        {"--trace", text(options.trace)},
        {"--shots", text(options.shots)},
        {"--photos", text(options.photos)},
        {"--frames",
         [&](const std::string& value, std::string& fault) {
             uint64_t frames = 0;
             // Zero is accepted: the loops of both hosts compare their count with the limit before
             // running a frame, so a limit of 0 runs none.
             if (parseUnsigned(value, frames)) {
                 options.frames = frames;
                 return true;
             }
             fault = "wants a whole number of frames, not '" + value + "'";
             return false;
         }},
        {"--monkey",
         [&](const std::string& value, std::string& fault) {
             uint64_t events = 0;
             // Zero is refused here, unlike for --frames.
             if (parseUnsigned(value, events) && events > 0) {
                 options.monkeyEvents = events;
                 return true;
             }
             fault = "wants a whole number of events above 0, not '" + value + "'";
             return false;
         }},
        {"--monkey-replay",
         [&](const std::string& value, std::string& fault) {
             uint64_t index = 0;
             // This is an index and not a count, so 0 is a valid value.
             if (parseUnsigned(value, index)) {
                 options.monkeyReplay = index;
                 return true;
             }
             fault = "wants the index of an event (0 or more), not '" + value + "'";
             return false;
         }},
        {"--stencil-bits",
         [&](const std::string& value, std::string& fault) {
             uint64_t bits = 0;
             // The bound is tested before the cast, so a huge number cannot shrink into the
             // allowed range.
             if (parseUnsigned(value, bits) && bits <= 8) {
                 options.stencilBits = static_cast<int>(bits);
                 return true;
             }
             fault = "wants a number of stencil bits from 0 to 8, not '" + value + "'";
             return false;
         }},
    };

    // Walks by index because an option may use up the following argument as its value.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Flags are compared with the whole argument. "--headless=1" therefore does not match,
        // goes on to the table and is reported as the unknown option '--headless'.
        if (argument == "--headless") {
            options.headless = true;
            continue;
        }
        if (argument == "--showcase") {
            options.showcase = true;
            continue;
        }
        // The walk goes on after a request for help, so a faulty argument further along still
        // makes parse() fail.
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        std::string name = argument;
        std::optional<std::string> value;
        // Only the first '=' splits, so "--data=a=b" gives the value "a=b". An argument without
        // the two leading dashes stays whole, and the error message quotes it whole.
        if (const size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        auto option = valued.find(name);
        if (option == valued.end()) {
            error = argument.starts_with("-") ? "unknown option '" + name + "'"
                                              : "unexpected argument '" + argument + "' (options start with --)";
            return std::nullopt;
        }
        // The value is unset only when there was no '='. "--size=" has a value, an empty one, and
        // goes to the setter instead of taking the next argument.
        if (!value) {
            if (i + 1 >= arguments.size()) {
                error = name + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken as it stands, even if it begins with dashes; advancing i
            // keeps the loop from reading it again as an option.
            value = arguments[++i];
        }
        std::string fault;
        if (!option->second(*value, fault)) {
            error = name + " " + fault;
            return std::nullopt;
        }
    }
    // Checked once all arguments are read, so "--monkey 100 --headless" works as well as the
    // reverse order.
    if ((options.monkeyEvents || options.monkeyReplay) && (!options.headless || !options.script.empty())) {
        error = "--monkey and --monkey-replay run headless and without a script";
        return std::nullopt;
    }
    return options;
}

// The limits, defaults and exit codes in this text are written out by hand. A change to a setter,
// such as the 8 in --stencil-bits, or to EXIT_USAGE has to be repeated here.
std::string CommandLine::helpText(const std::string& programName) {
    return "usage: " + programName + R"( [options]

Runs Ossavale in a window, or with --headless without one (offscreen GL, exact 1/60 s frames).

  --headless          no window; frames step at exactly 1/60 s whatever the wall time
  --size WxH          window size in points (default 1024x768)
  --pixels WxH        headless: the screen in pixels, the world scaled evenly into it as in a
                      resized window (default: the size in points); fewer pixels, faster runs
  --assets DIR        the asset pack (default: the assets folder of the build); a folder
                      with neither ArchMap.xml nor bg_white.png is refused with code 2
  --data DIR          the writable directory for settings and progress
                      (default: ~/.local/share/ossavale; headless: a fresh temporary folder)
  --language CODE     language of the texts, e.g. en, it, de (default: from LANG; headless: en)
  --app-version V     the version the game believes it is (default: the program's)
  --seed N            seeds every random source (default: the time; headless: a fixed seed)
  --clock SECONDS     the wall-clock time the game reads at start, seconds since the epoch,
                      advancing with the frames (default: now; headless: 2026-01-01 00:00 UTC)
  --script FILE       runs the JSON-lines script FILE (see README.md), then quits
  --trace FILE        writes the trace of what the game did, as JSON lines, to FILE
  --shots DIR         where {"shot"} and {"dump"} files go (default: the working directory)
  --photos DIR        where pictures saved in the game go, made when first needed (default:
                      the pictures folder (XDG_PICTURES_DIR, else ~/Pictures) + /Ossavale;
                      headless: the photos folder in the --shots folder)
  --frames N          runs exactly N frames, then quits (a script still running by then fails)
  --stencil-bits N    stencil bits of the screen and of render textures, 0 to 8 (default 8);
                      0 shows the game as on a device without a stencil buffer
  --showcase          runs the engine showcase scene instead of the game
  --monkey N          headless soak: N random events (taps, drags, pinches, keys, tilts,
                      trips to the background), mostly on things that take touches; stops at
                      the first crash, frame over 700 ms of CPU or 5 s with input off
  --monkey-replay I   plays the soak run of the same --seed up to event I, listing the last
                      events as script lines on stderr
  --help              this text

Relative paths are taken from the working directory.
Exit codes: 0 done; 1 a failure at run time (headless: a file that could not be saved, too);
2 a bad command line or script.
)";
}

}  // namespace host
