/*
 * Turns a table of option rows into a CLI11 parser, runs the command line through it and hands the
 * values to the rows' rules, which check and store them. CLI11 mostly just splits the arguments;
 * unknown options, missing values and bad values are refused here in the program's own words.
 * Variables go through the rules after the line is split but before its values do, so the command
 * line overwrites what a variable set. The help text is printed from the same built parser.
 */
#include "program/option_table.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "program/option_values.h"
#include "program/version.h"

namespace platform {
namespace {

constexpr int kNameColumn = 26;

bool IsFlag(const Option& option) { return option.value.empty(); }
// Only for a row that is not a flag, as front() needs a non-empty string: "[WxH]" may be left out,
// "N" may not.
bool ValueMayBeLeftOut(const Option& option) { return option.value.front() == '['; }

// The long name, as messages give it.
std::string NameOf(const Option& option) {
    // "-h,--help" gives "--help", so a row must write its long name last.
    const size_t comma = option.names.rfind(',');
    return comma == std::string::npos ? option.names : option.names.substr(comma + 1);
}

// The usage line first, then what the program is, the options and the footer.
class UsageFormatter : public CLI::Formatter {
public:
    explicit UsageFormatter(const OptionTable& table) : table_(table) { column_width(kNameColumn); }

    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
        std::string text = "Usage: " + table_.program + " " + table_.synopsis + "\n" + table_.about;
        std::string options = make_groups(app, mode);
        while (!options.empty() && options.back() == '\n') options.pop_back();  // CLI11 ends some groups twice
        text += options + "\n";
        std::string variables;
        for (const Option& option : table_.options) {
            // A hidden row's variable is not listed, though ReadVariables still reads it.
            if (option.variable.empty() || option.hidden) continue;
            std::string value = option.variableValue.empty() ? option.value : option.variableValue;
            // "[WxH]" is listed as "WxH": a variable set to nothing counts as unset, so its value
            // is not optional.
            value.erase(std::remove_if(value.begin(), value.end(), [](char c) { return c == '[' || c == ']'; }),
                        value.end());
            variables += "  " + option.variable + "=" + value;
        }
        if (!variables.empty())
            text += "\nEach option can also be set in the environment, the command line winning:\n" + variables + "\n";
        if (!table_.footer.empty()) text += "\n" + table_.footer;
        return text;
    }

private:
    // Held by reference: the table must outlive the App that uses this formatter.
    const OptionTable& table_;
};

struct Built {
    std::unique_ptr<CLI::App> app;
    // The App owns these options, so the pointers hold only while `app` lives. Moving a Built
    // leaves the App at its address.
    std::vector<CLI::Option*> slots;  // one for each row of the table
};

Built Build(const OptionTable& table) {
    Built built;
    built.app = std::make_unique<CLI::App>("", table.program);
    CLI::App& app = *built.app;
    app.set_help_flag();     // --help is a row like the others
    app.allow_extras(true);  // refused below, with their own words
    app.formatter(std::make_shared<UsageFormatter>(table));
    for (const Option& row : table.options) {
        CLI::Option* slot = nullptr;
        if (IsFlag(row)) {
            slot = app.add_flag(row.names, row.help);
        } else {
            // A value is always optional to CLI11, so that a missing one is
            // named here rather than taken from the next option.
            slot = app.add_option(row.names, row.help)->expected(0, 1)->type_name(row.value);
            // CLI11 refuses a repeated option by default. Keeping every value lets "--fps 30 --fps
            // 60" reach ParseOptions, which checks both and ends with 60.
            slot->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        }
        // CLI11 leaves an option with an empty group name out of the help but still parses it.
        if (row.hidden) slot->group("");
        built.slots.push_back(slot);
    }
    return built;
}

bool Refuse(const std::string& reason, std::string* error) {
    *error = reason;
    return false;
}

void ReadVariables(const OptionTable& table, const EnvironmentLookup& environment, std::vector<std::string>* warnings) {
    for (const Option& row : table.options) {
        if (row.variable.empty()) continue;
        const char* value = environment(row.variable.c_str());
        // A variable set to nothing counts as unset and gives no warning.
        if (!value || !*value) continue;
        // The rule stores the value as well as checking it; an empty reason means it was taken.
        const std::string reason = (row.variableRule ? row.variableRule : row.rule)(value);
        if (!reason.empty()) warnings->push_back(row.variable + "=" + Readable(value) + " " + reason + "; ignored");
    }
}

}  // namespace

bool ParseOptions(const OptionTable& table, const std::vector<std::string>& args, const EnvironmentLookup& environment,
                  std::vector<std::string>* warnings, std::string* error) {
    try {
        Built built = Build(table);
        // {"--fps", "30"} becomes {"30", "--fps"}, since parse() takes its arguments from the
        // back.
        std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
        try {
            built.app->parse(reversed);
        } catch (const CLI::ParseError& e) {
            return Refuse(Readable(e.what()), error);
        }
        if (const std::vector<std::string> extra = built.app->remaining(); !extra.empty()) {
            // rfind from position 0 can match only at the start, so this asks whether the argument
            // begins with '-'.
            const bool named = extra.front().rfind('-', 0) == 0;
            return Refuse((named ? "unknown option " : "unexpected argument ") + Readable(extra.front()), error);
        }
        // This must stay ahead of the loop below: both write through the same rules, and the later
        // write wins.
        if (environment) ReadVariables(table, environment, warnings);
        for (size_t i = 0; i < table.options.size(); ++i) {
            const Option& row = table.options[i];
            const CLI::Option& slot = *built.slots[i];
            // An option that was not given keeps its variable's value or its default.
            if (slot.count() == 0) continue;
            if (IsFlag(row)) {
                // CLI11 takes --help=true; anything else is a value a flag does not take.
                for (const std::string& given : slot.results())
                    if (given != "true") return Refuse(NameOf(row) + " takes no value", error);
                if (const std::string reason = row.rule(""); !reason.empty()) return Refuse(reason, error);
                continue;
            }
            // Each value in turn, so that the last wins and none goes unchecked.
            std::vector<std::string> values = slot.results();
            // An option given without a value may have no results; one empty string makes the loop
            // run once and either refuse it or pass "" to the rule.
            if (values.empty()) values.emplace_back();
            for (const std::string& value : values) {
                if (value.empty() && !ValueMayBeLeftOut(row))
                    return Refuse(NameOf(row) + " needs a value: " + row.value, error);
                if (const std::string reason = row.rule(value); !reason.empty())
                    return Refuse(NameOf(row) + ": " + Quoted(value) + " " + reason, error);
            }
        }
        return true;
    } catch (const std::exception& e) {
        // A table CLI11 refuses, or no memory: no program can go on from here.
        return Refuse(std::string("cannot read the command line: ") + e.what(), error);
    }
}

std::string UsageOf(const OptionTable& table) {
    try {
        return Build(table).app->help();
    } catch (const std::exception& e) {
        // Help is still printed when the parser cannot be built, cut down to the usage line.
        return "Usage: " + table.program + " " + table.synopsis + "\n";
    }
}

// The rule ignores its text and can only switch `on` to true. It keeps the pointer, so the bool
// must outlive the returned row.
Option Flag(std::string names, std::string help, bool* on) {
    return Option(std::move(names), "", std::move(help), [on](const std::string&) {
        *on = true;
        return std::string();
    });
}

std::string VersionLine(const std::string& program) { return program + " " SHOW_VERSION "\n"; }

}  // namespace platform
