// A compiler message with its place in the original .fx file.
#pragma once

#include <string>
#include <vector>

namespace d3dx10 {

struct FxMessage {
    int line = 0;    // 1-based; 0 when the message has no place
    int column = 0;  // 1-based; 0 when unknown
    std::string text;
};

// One line per message, "file(line,column): error: text", NUL not included.
std::string FormatMessages(const std::string& fileName, const std::vector<FxMessage>& messages);

}  // namespace d3dx10
