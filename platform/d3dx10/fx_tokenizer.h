// Tokens of an .fx file for the fx parser: just enough lexing to find the
// fx-only constructs and their places. Comments and preprocessor lines are
// skipped (glslang sees them later).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace d3dx10 {

struct FxToken {
    enum Kind { Identifier, Number, String, Punct, End } kind = End;
    std::string text;
    size_t offset = 0;  // byte offset of the first character
    size_t length = 0;
    int line = 1;       // 1-based
    int column = 1;     // 1-based
};

// The last token is always End (at the end of the source).
std::vector<FxToken> TokenizeFx(const std::string& source);

}  // namespace d3dx10
