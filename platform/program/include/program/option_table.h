// A program's options as one table: each row names an option, the value it
// takes, what it does and the rule that reads its value. The usage, the
// refusals (exit code 2) and the variables' warnings all come from the table.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Reads a value into the program's options. Returns "" when the value is
// taken, else why not, as it follows the value in a message ("is not a whole
// number from 1 to 240"). A flag's rule gets "".
using OptionRule = std::function<std::string(const std::string& value)>;

struct Option {
    Option(std::string names, std::string value, std::string help, OptionRule rule)
        : names(std::move(names)), value(std::move(value)), help(std::move(help)), rule(std::move(rule)) {}

    // The environment's name for it, its values in the usage where they
    // differ from the option's ("WxH|1|0"), and its rule where that differs.
    Option& Variable(std::string name, std::string values = "", OptionRule variableRule = nullptr) {
        variable = std::move(name);
        variableValue = std::move(values);
        this->variableRule = std::move(variableRule);
        return *this;
    }
    // For the program's own use: not in the usage.
    Option& Hidden() {
        hidden = true;
        return *this;
    }

    std::string names;  // "--fps", or "-h,--help"
    std::string value;  // what the value is called: "N"; "" for a flag; "[WxH]" when it may be left out
    std::string help;   // one or more lines
    OptionRule rule;
    std::string variable;  // SHOW_FPS
    std::string variableValue;
    OptionRule variableRule;
    bool hidden = false;
};

// A flag's row: given, it sets `*on`.
Option Flag(std::string names, std::string help, bool* on);

struct OptionTable {
    std::string program;   // show-capture
    std::string synopsis;  // after the program's name on the usage line: "[OPTION]..."
    std::string about;     // the lines under the usage line
    std::vector<Option> options;
    std::string footer;  // after the options
};

// Reads a variable of the environment; null when it is unset.
using EnvironmentLookup = std::function<const char*(const char*)>;

// Applies the variables (when `environment` is given), then the command line
// over them, each option's last value winning. False with a one-line reason
// on a bad command line; a bad variable leaves the options as without it and
// adds a line to `warnings`. `args` excludes argv[0].
bool ParseOptions(const OptionTable& table, const std::vector<std::string>& args, const EnvironmentLookup& environment,
                  std::vector<std::string>* warnings, std::string* error);

std::string UsageOf(const OptionTable& table);

// "show-capture 1.2.0\n": the project's version, for --version.
std::string VersionLine(const std::string& program);

}  // namespace platform
