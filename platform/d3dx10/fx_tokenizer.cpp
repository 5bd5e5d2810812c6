#include "d3dx10/fx_tokenizer.h"

#include <cctype>

namespace d3dx10 {
namespace {

bool IsIdentStart(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_'; }
bool IsIdentChar(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; }

class Cursor {
public:
    explicit Cursor(const std::string& s) : s_(s) {}
    bool AtEnd() const { return pos_ >= s_.size(); }
    char Peek(size_t ahead = 0) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }
    void Advance() {
        if (AtEnd()) return;
        if (s_[pos_] == '\n') {
            ++line_;
            column_ = 1;
            lineStart_ = true;
        } else if (!std::isspace(static_cast<unsigned char>(s_[pos_]))) {
            lineStart_ = false;
            ++column_;
        } else {
            ++column_;
        }
        ++pos_;
    }
    size_t pos() const { return pos_; }
    int line() const { return line_; }
    int column() const { return column_; }
    bool atLineStart() const { return lineStart_; }

private:
    const std::string& s_;
    size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
    bool lineStart_ = true;
};

// Skips blanks, comments and preprocessor lines.
void SkipTrivia(Cursor& c) {
    while (!c.AtEnd()) {
        const char ch = c.Peek();
        if (std::isspace(static_cast<unsigned char>(ch))) {
            c.Advance();
        } else if (ch == '/' && c.Peek(1) == '/') {
            while (!c.AtEnd() && c.Peek() != '\n') c.Advance();
        } else if (ch == '/' && c.Peek(1) == '*') {
            c.Advance();
            c.Advance();
            while (!c.AtEnd() && !(c.Peek() == '*' && c.Peek(1) == '/')) c.Advance();
            c.Advance();
            c.Advance();
        } else if (ch == '#' && c.atLineStart()) {
            while (!c.AtEnd() && c.Peek() != '\n') {
                if (c.Peek() == '\\' && c.Peek(1) == '\n') c.Advance();
                c.Advance();
            }
        } else {
            return;
        }
    }
}

}  // namespace

std::vector<FxToken> TokenizeFx(const std::string& source) {
    std::vector<FxToken> tokens;
    Cursor c(source);
    for (;;) {
        SkipTrivia(c);
        FxToken token;
        token.offset = c.pos();
        token.line = c.line();
        token.column = c.column();
        if (c.AtEnd()) {
            tokens.push_back(token);
            return tokens;
        }
        const char ch = c.Peek();
        if (IsIdentStart(ch)) {
            token.kind = FxToken::Identifier;
            while (IsIdentChar(c.Peek())) c.Advance();
        } else if (std::isdigit(static_cast<unsigned char>(ch)) ||
                   (ch == '.' && std::isdigit(static_cast<unsigned char>(c.Peek(1))))) {
            token.kind = FxToken::Number;
            while (IsIdentChar(c.Peek()) || c.Peek() == '.' ||
                   ((c.Peek() == '+' || c.Peek() == '-') &&
                    (source[c.pos() - 1] == 'e' || source[c.pos() - 1] == 'E')))
                c.Advance();
        } else if (ch == '"') {
            token.kind = FxToken::String;
            c.Advance();
            while (!c.AtEnd() && c.Peek() != '"' && c.Peek() != '\n') {
                if (c.Peek() == '\\') c.Advance();
                c.Advance();
            }
            c.Advance();
        } else {
            token.kind = FxToken::Punct;
            c.Advance();
        }
        token.length = c.pos() - token.offset;
        token.text = source.substr(token.offset, token.length);
        tokens.push_back(std::move(token));
    }
}

}  // namespace d3dx10
