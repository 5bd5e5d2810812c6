/*
 * Cuts source text into tokens on demand while tracking offset, line and column. Next skips
 * trivia, records where the token starts, picks the kind from the first character and consumes the
 * rest through Advance, the one place where the position moves. Token text is a view, so the
 * source has to outlive both the lexer and its tokens.
 */
#include "d3dx10/fx_tokenizer.h"

#include <cctype>

namespace d3dx10 {
namespace {

bool IsIdentStart(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_'; }
bool IsIdentChar(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; }
bool IsSpace(char ch) { return std::isspace(static_cast<unsigned char>(ch)); }

}  // namespace

// Does nothing at the end of the source, so callers can step over a closing mark that may be
// missing.
void FxLexer::Advance() {
    if (AtEnd()) return;
    if (s_[pos_] == '\n') {
        ++line_;
        column_ = 1;
        lineStart_ = true;
    } else {
        // Blanks leave `lineStart_` set, so an indented '#' still starts a preprocessor line.
        if (!IsSpace(s_[pos_])) lineStart_ = false;
        ++column_;
    }
    ++pos_;
}

// Skips blanks, comments and preprocessor lines.
void FxLexer::SkipTrivia() {
    while (!AtEnd()) {
        const char ch = Peek();
        if (IsSpace(ch)) {
            Advance();
        } else if (ch == '/' && Peek(1) == '/') {
            while (!AtEnd() && Peek() != '\n') Advance();
        } else if (ch == '/' && Peek(1) == '*') {
            Advance();
            Advance();
            while (!AtEnd() && !(Peek() == '*' && Peek(1) == '/')) Advance();
            Advance();
            Advance();
        } else if (ch == '#' && lineStart_) {
            while (!AtEnd() && Peek() != '\n') {
                // A backslash before the newline continues the directive, so the pair is consumed
                // together and the loop goes on with the next line.
                if (Peek() == '\\' && Peek(1) == '\n') Advance();
                Advance();
            }
        } else {
            return;
        }
    }
}

FxToken FxLexer::Next() {
    SkipTrivia();
    FxToken token;
    token.offset = pos_;
    token.line = line_;
    token.column = column_;
    if (AtEnd()) return token;
    const char ch = Peek();
    if (IsIdentStart(ch)) {
        token.kind = FxToken::Identifier;
        while (IsIdentChar(Peek())) Advance();
    } else if (std::isdigit(static_cast<unsigned char>(ch)) ||
               (ch == '.' && std::isdigit(static_cast<unsigned char>(Peek(1))))) {
        token.kind = FxToken::Number;
        // A sign belongs to the number only after an exponent letter: "1e-3" is one token, "1-3"
        // is three.
        while (IsIdentChar(Peek()) || Peek() == '.' ||
               ((Peek() == '+' || Peek() == '-') && (s_[pos_ - 1] == 'e' || s_[pos_ - 1] == 'E')))
            Advance();
    } else if (ch == '"') {
        token.kind = FxToken::String;
        Advance();
        while (!AtEnd() && Peek() != '"' && Peek() != '\n') {
            if (Peek() == '\\') Advance();
            Advance();
        }
        Advance();
    } else {
        token.kind = FxToken::Punct;
        Advance();
    }
    token.length = pos_ - token.offset;
    token.text = std::string_view(s_).substr(token.offset, token.length);
    return token;
}

std::vector<FxToken> TokenizeFx(const std::string& source) {
    std::vector<FxToken> tokens;
    FxLexer lexer(source);
    do tokens.push_back(lexer.Next());
    while (tokens.back().kind != FxToken::End);
    return tokens;
}

}  // namespace d3dx10
