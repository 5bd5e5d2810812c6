// The values of options and variables: numbers, sizes, and how a value a user
// typed is echoed in a message.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// A whole number from `low` to `high`, digits only (a '-' where `low` < 0).
bool ParseWhole(const std::string& text, int low, int high, int* value);

// A finite decimal number from `low` to `high`; no sign where `low` >= 0.
bool ParseNumber(const std::string& text, double low, double high, double* value);

// Times separated by commas, each one that `isTime` takes, sorted and without
// repeats. "" when all are times; else "holds 'ITEM', not " + `notATime` for
// the first that is not.
std::string ParseTimeList(const std::string& text, const std::function<bool(const std::string&, double*)>& isTime,
                          const std::string& notATime, std::vector<double>* times);

// "WxH", each side a whole number from 1 to d3d10gl::kLargestRenderSide.
bool ParseWxH(const std::string& text, int* width, int* height);

// A value as it may appear in a one-line message: at most kEchoedCharacters
// characters, then "..."; bytes that are not UTF-8, and control characters,
// as \xNN.
constexpr int kEchoedCharacters = 60;
std::string Readable(const std::string& text);

// Readable(text) in single quotes.
std::string Quoted(const std::string& text);

}  // namespace platform
