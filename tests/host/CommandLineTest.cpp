/*
 * Feeds argument lists to CommandLine::parse and checks what comes back: filled-in options for a
 * good list, or no options and an error text for a bad one. The accepting tests go through
 * parseOk, which also demands that the error text stays empty. The refusals sit in one table that
 * a parameterized test walks row by row. Help texts are searched for the option names, so an
 * option that is parsed but not listed shows up here too.
 */
#include "host/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::CommandLine;
using host::HostOptions;

// Uses EXPECT, since ASSERT cannot be used in a function that returns a value. When parsing fails,
// the default options are returned, so the caller's own checks still run and report as well.
HostOptions parseOk(const std::vector<std::string>& arguments) {
    std::string error;
    std::optional<HostOptions> options = CommandLine::parse(arguments, error);
    EXPECT_TRUE(options.has_value()) << error;
    EXPECT_TRUE(error.empty()) << error;
    return options.value_or(HostOptions{});
}

TEST(CommandLine, NoArgumentsMeansTheWindowWithDefaults) {
    HostOptions options = parseOk({});
    EXPECT_FALSE(options.headless);
    EXPECT_EQ(options.width, 1024);
    EXPECT_EQ(options.height, 768);
    // Seed, clock and frames are optionals: "not given" is kept apart from a given zero, as the
    // --frames 0 case in the next test shows.
    EXPECT_FALSE(options.seed.has_value());
    EXPECT_FALSE(options.clock.has_value());
    EXPECT_FALSE(options.frames.has_value());
    EXPECT_TRUE(options.script.empty());
}

TEST(CommandLine, EveryOptionTakesItsValueSeparatelyOrAfterEquals) {
    // Mixes both spellings in one list, so a value taken from the wrong place would shift the
    // options after it. The list is already split, so "a dir" with its space is a single value.
    HostOptions options = parseOk({"--headless",
                                   "--size",
                                   "800x600",
                                   "--assets",
                                   "a dir",
                                   "--data=/tmp/d",
                                   "--language",
                                   "zh-Hans",
                                   "--app-version",
                                   "1.3.0",
                                   "--seed=18446744073709551615",
                                   "--clock",
                                   "1700000000.5",
                                   "--script",
                                   "s.jsonl",
                                   "--trace=t.jsonl",
                                   "--shots",
                                   "out",
                                   "--photos=pics",
                                   "--frames",
                                   "0"});
    EXPECT_TRUE(options.headless);
    EXPECT_FALSE(options.showcase);
    EXPECT_TRUE(parseOk({"--showcase"}).showcase);
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 600);
    EXPECT_EQ(options.assets, "a dir");
    EXPECT_EQ(options.data, "/tmp/d");
    EXPECT_EQ(options.language, "zh-Hans");
    EXPECT_EQ(options.appVersion, "1.3.0");
    // This is 2^64 - 1, the largest seed an unsigned 64-bit number holds; the table of errors
    // below refuses the number one above it.
    EXPECT_EQ(options.seed, 18446744073709551615ull);
    EXPECT_EQ(options.clock, 1700000000.5);
    EXPECT_EQ(options.script, "s.jsonl");
    EXPECT_EQ(options.trace, "t.jsonl");
    EXPECT_EQ(options.shots, "out");
    EXPECT_EQ(options.photos, "pics");
    // A given zero must arrive as a zero and not as an absent value.
    EXPECT_EQ(options.frames, 0u);
}

TEST(CommandLine, HelpIsAskedForAndListsEveryOption) {
    EXPECT_TRUE(parseOk({"--help"}).help);
    EXPECT_TRUE(parseOk({"-h"}).help);
    const std::string help = CommandLine::helpText("ossavale");
    // The names are listed by hand, so a new option has to be added here, or checked in a test of
    // its own as --pixels and --stencil-bits are.
    for (const char* option :
         {"--headless", "--size", "--assets", "--data", "--language", "--app-version", "--seed", "--clock", "--script",
          "--trace", "--shots", "--photos", "--frames", "--showcase", "--monkey", "--monkey-replay", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(CommandLine, PixelsDefaultToTheSizeInPoints) {
    // Zero means that no pixel size was given; the size in points is not copied into these fields.
    EXPECT_EQ(parseOk({}).pixelsWide, 0);
    const HostOptions options = parseOk({"--pixels", "512x384"});
    EXPECT_EQ(options.pixelsWide, 512);
    EXPECT_EQ(options.pixelsHigh, 384);
    EXPECT_EQ(options.width, 1024) << "the world keeps its size";
    EXPECT_NE(CommandLine::helpText("ossavale").find("--pixels"), std::string::npos);
}

TEST(CommandLine, StencilBitsDefaultToEightAndTakeZeroForNone) {
    // The default of 8 is also the upper end: the error table refuses 9 and -1, while 0 and 4 pass
    // here.
    EXPECT_EQ(parseOk({}).stencilBits, 8);
    EXPECT_EQ(parseOk({"--stencil-bits", "0"}).stencilBits, 0);
    EXPECT_EQ(parseOk({"--stencil-bits=4"}).stencilBits, 4);
    EXPECT_NE(CommandLine::helpText("ossavale").find("--stencil-bits"), std::string::npos);
}

// One refused command line, with a fragment that its error text must contain; the rest of the
// wording is free to change.
struct BadCommandLine {
    std::vector<std::string> arguments;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadCommandLine. Without it a failing row would be printed as raw bytes.
void PrintTo(const BadCommandLine& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.arguments);
}

class CommandLineErrors : public ::testing::TestWithParam<BadCommandLine> {};

// A refusal needs both halves: no options returned, and an error text that holds the row's
// fragment.
TEST_P(CommandLineErrors, NameTheOptionAndTheFault) {
    std::string error;
    EXPECT_FALSE(CommandLine::parse(GetParam().arguments, error).has_value());
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Rows go by their index in the test names, so one inserted in the middle renumbers those after
// it. Neighbouring rows try different ways to break one rule: --size fails for a missing half, a
// zero, a negative, a too large and a third number. The last rows but two are about combinations,
// where each option is well formed by itself but the monkey run lacks --headless or comes with a
// script.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineErrors,
    ::testing::Values(BadCommandLine{{"--fullscreen"}, "unknown option '--fullscreen'"},
                      BadCommandLine{{"script.jsonl"}, "unexpected argument 'script.jsonl'"},
                      BadCommandLine{{"--size"}, "--size needs a value"},
                      BadCommandLine{{"--size", "800"}, "--size wants WIDTHxHEIGHT"},
                      BadCommandLine{{"--size", "0x600"}, "--size wants"},
                      BadCommandLine{{"--size", "800x-6"}, "--size wants"},
                      BadCommandLine{{"--size", "99999x600"}, "--size wants"},
                      BadCommandLine{{"--size=800x600x3"}, "--size wants"},
                      BadCommandLine{{"--pixels", "512"}, "--pixels wants WIDTHxHEIGHT"},
                      BadCommandLine{{"--seed", "-1"}, "--seed wants a whole number"},
                      BadCommandLine{{"--seed", "12ab"}, "--seed wants"},
                      BadCommandLine{{"--seed", "18446744073709551616"}, "--seed wants"},
                      BadCommandLine{{"--clock", "yesterday"}, "--clock wants seconds"},
                      BadCommandLine{{"--clock", "-5"}, "--clock wants"},
                      BadCommandLine{{"--clock", "inf"}, "--clock wants"},
                      BadCommandLine{{"--frames", "1.5"}, "--frames wants a whole number"},
                      BadCommandLine{{"--language", "../x"}, "--language wants a language code"},
                      BadCommandLine{{"--script", ""}, "--script needs a non-empty value"},
                      BadCommandLine{{"--trace="}, "--trace needs a non-empty value"},
                      BadCommandLine{{"--headless", "--frames"}, "--frames needs a value"},
                      BadCommandLine{{"--headless", "--monkey", "0"}, "--monkey wants a whole number of events above 0"},
                      BadCommandLine{{"--headless", "--monkey-replay", "-3"}, "--monkey-replay wants the index"},
                      BadCommandLine{{"--monkey", "10"}, "--monkey and --monkey-replay run headless"},
                      BadCommandLine{{"--headless", "--monkey", "10", "--script", "a.jsonl"}, "without a script"},
                      BadCommandLine{{"--stencil-bits", "9"}, "--stencil-bits wants a number of stencil bits"},
                      BadCommandLine{{"--stencil-bits", "-1"}, "--stencil-bits wants"}));

}  // namespace
