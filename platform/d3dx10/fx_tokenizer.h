// Tokens of an .fx file for the fx parser: just enough lexing to find the
// fx-only constructs and their places. Comments and preprocessor lines are
// skipped (glslang sees them later). Tokens are made one at a time and point
// into the source, so lexing costs no memory of its own, however long the file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace d3dx10 {

struct FxToken {
    enum Kind { Identifier, Number, String, Punct, End } kind = End;
    std::string_view text;  // into the source
    size_t offset = 0;      // byte offset of the first character
    size_t length = 0;
    int line = 1;    // 1-based
    int column = 1;  // 1-based
};

class FxLexer {
public:
    explicit FxLexer(const std::string& source) : s_(source) {}
    // The next token; End at the end of the source, and again on every later call.
    FxToken Next();

private:
    bool AtEnd() const { return pos_ >= s_.size(); }
    char Peek(size_t ahead = 0) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }
    void Advance();
    void SkipTrivia();

    const std::string& s_;
    size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
    bool lineStart_ = true;
};

// Every token of `source`, the last one End (tests and tools).
std::vector<FxToken> TokenizeFx(const std::string& source);

}  // namespace d3dx10
