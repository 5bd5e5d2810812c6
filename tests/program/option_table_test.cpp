/*
 * Builds a small table of options whose rules write down each value they accept, then checks
 * platform::ParseOptions and platform::UsageOf against it. Each parsing case supplies arguments
 * and a pretend environment, and compares the recorded calls, in order, along with the warning or
 * error text. Variables are read before the arguments, so a command line value reaches its rule
 * later. A bad variable costs a warning and parsing goes on, while a bad argument makes it fail.
 */
#include "program/option_table.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using platform::Option;
using platform::OptionTable;

// What each row's rule was given, in order.
struct Seen {
    std::vector<std::string> calls;
};

// The rules keep the seen pointer, so it must outlive the returned table. A rule answers with an
// empty string to accept a value, or with the end of a sentence saying what is wrong.
OptionTable Table(Seen* seen) {
    const auto record = [seen](const char* name) {
        return [seen, name](const std::string& v) -> std::string {
            // A refused value is returned before it is recorded, so it never appears among the
            // calls.
            if (v == "bad") return "is not good";
            seen->calls.push_back(std::string(name) + "=" + v);
            return "";
        };
    };
    OptionTable table;
    table.program = "prog";
    table.synopsis = "[OPTION]...";
    table.about = "About the program.\n";
    table.footer = "The footer.\n";
    table.options = {
        Option{"--count", "N", "how many", record("count")}.Variable("PROG_COUNT"),
        Option{"--size", "[WxH]", "optional size", record("size")},
        Option{"--colour", "C", "its variable has its own rule", record("colour")}.Variable(
            "PROG_COLOUR", "C|none",
            [](const std::string& v) -> std::string {
                // This rule stands in for the option's own when the value comes from the variable.
                // It records nothing, so PROG_COLOUR=none leaves no call behind, whereas --colour
                // none is recorded as colour=none.
                if (v == "none") return "";
                return v == "red" ? "" : "is not red or none";
            }),
        Option{"-q,--quiet", "", "say less", record("quiet")},
        Option{"--child", "FILE", "for the program itself", record("child")}.Hidden(),
    };
    return table;
}

// One run of the parser. When ok is false, line holds the whole error text and calls is not
// compared, since rules may already have run for earlier arguments, as in --count 1 stray.
struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> environment;
    bool ok;
    std::vector<std::string> calls;  // when ok
    std::string line;                // the error, or the one warning ("" for none)
};

TEST(OptionTableTest, EveryRowIsReadByItsOwnRule) {
    // An argument that starts with a dash is not taken as a value. So --size followed by --quiet
    // gets an empty value, which its brackets allow, while --count followed by --quiet is an
    // error.
    const Case cases[] = {
        {{}, {}, true, {}, ""},
        {{"--count", "3", "--count=4"}, {}, true, {"count=3", "count=4"}, ""},
        {{"--size", "--quiet"}, {}, true, {"size=", "quiet="}, ""},
        {{"--size", "2x2", "-q"}, {}, true, {"size=2x2", "quiet="}, ""},
        {{"--child", "f"}, {}, true, {"child=f"}, ""},
        // The variable first, then the command line over it.
        {{"--count", "5"}, {{"PROG_COUNT", "1"}}, true, {"count=1", "count=5"}, ""},
        {{}, {{"PROG_COUNT", "bad"}}, true, {}, "PROG_COUNT=bad is not good; ignored"},
        {{}, {{"PROG_COLOUR", "blue"}}, true, {}, "PROG_COLOUR=blue is not red or none; ignored"},
        {{}, {{"PROG_COLOUR", "none"}, {"PROG_COUNT", "2"}}, true, {"count=2"}, ""},
        {{"--colour", "none"}, {}, true, {"colour=none"}, ""},  // the option's own rule
        {{"--count"}, {}, false, {}, "--count needs a value: N"},
        {{"--count", "--quiet"}, {}, false, {}, "--count needs a value: N"},
        {{"--count", "bad"}, {}, false, {}, "--count: 'bad' is not good"},
        {{"--quiet=yes"}, {}, false, {}, "--quiet takes no value"},
        {{"--size", "bad"}, {}, false, {}, "--size: 'bad' is not good"},
        {{"--cout", "3"}, {}, false, {}, "unknown option --cout"},
        {{"-x"}, {}, false, {}, "unknown option -x"},
        {{"stray"}, {}, false, {}, "unexpected argument stray"},
        {{"--count", "1", "stray"}, {}, false, {}, "unexpected argument stray"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // Fresh for each case, so calls and warnings cannot carry over from the one before.
        Seen seen;
        std::vector<std::string> warnings;
        std::string error;
        const bool ok = platform::ParseOptions(
            Table(&seen), c.args,
            [&c](const char* name) -> const char* {
                // Stands in for the real environment, giving null for a variable that is not set.
                // The pointer leads into the case's own map, which outlives the call.
                auto it = c.environment.find(name);
                return it == c.environment.end() ? nullptr : it->second.c_str();
            },
            &warnings, &error);
        ASSERT_EQ(ok, c.ok) << error;
        if (ok) {
            EXPECT_EQ(seen.calls, c.calls);
            EXPECT_EQ(warnings.empty() ? "" : warnings[0], c.line);
            // Just the first warning is compared above, so this makes sure that no second one goes
            // unnoticed.
            EXPECT_LE(warnings.size(), 1u);
        } else {
            EXPECT_EQ(error, c.line);
        }
    }
}

TEST(OptionTableTest, UsageComesFromTheTable) {
    Seen seen;
    const std::string usage = platform::UsageOf(Table(&seen));
    // Searching backwards from position 0 can match nowhere but at the start, so this tests for a
    // prefix.
    EXPECT_EQ(usage.rfind("Usage: prog [OPTION]...\nAbout the program.\n", 0), 0u) << usage;
    // PROG_COUNT takes over the N of its option, while PROG_COLOUR shows the value text given with
    // the variable.
    for (const char* part : {"--count N", "how many", "--size [WxH]", "-q,--quiet", "say less", "PROG_COUNT=N",
                             "PROG_COLOUR=C|none", "The footer.\n"})
        EXPECT_NE(usage.find(part), std::string::npos) << part << "\n" << usage;
    // A hidden row is left out of the usage but is still parsed, as the --child case above shows.
    EXPECT_EQ(usage.find("--child"), std::string::npos) << usage;
    // Three newlines in a row would be two blank lines between sections.
    EXPECT_EQ(usage.find("\n\n\n"), std::string::npos) << usage;
}

}  // namespace
