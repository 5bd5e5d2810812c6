/*
 * Formats messages as compiler-style error text, one per line.
 */
#include "d3dx10/fx_message.h"

namespace d3dx10 {

std::string FormatMessages(const std::string& fileName, const std::vector<FxMessage>& messages) {
    std::string text;
    for (const auto& m : messages) {
        text += fileName;
        if (m.line > 0) text += "(" + std::to_string(m.line) + "," + std::to_string(m.column > 0 ? m.column : 1) + ")";
        text += ": error: " + m.text + "\n";
    }
    return text;
}

}  // namespace d3dx10
