// The fx tokenizer and parser on arbitrary bytes: the HLSL they hand on keeps
// every byte's place, and a failed parse always says why.
#include <cstddef>
#include <cstdint>
#include <string>

#include "d3dx10/fx_parser.h"
#include "d3dx10/fx_tokenizer.h"
#include "fuzz_check.h"

namespace {

// The count is the newlines plus one, so empty text has one line and "a\n" has two.
int LineCount(const std::string& s) {
    int lines = 1;
    for (char ch : s) lines += ch == '\n';
    return lines;
}

void CheckTokens(const std::string& source) {
    const std::vector<d3dx10::FxToken> tokens = d3dx10::TokenizeFx(source);
    FUZZ_CHECK(!tokens.empty());
    FUZZ_CHECK(tokens.back().kind == d3dx10::FxToken::End);
    // The end token sits just past the last byte, so an empty source gives a single token at
    // offset 0.
    FUZZ_CHECK(tokens.back().offset == source.size());
    size_t next = 0;  // tokens never overlap and come in order
    int line = 1;
    size_t lineStart = 0;
    size_t counted = 0;
    for (const d3dx10::FxToken& t : tokens) {
        FUZZ_CHECK(t.offset >= next);
        FUZZ_CHECK(t.offset + t.length <= source.size());
        FUZZ_CHECK(t.kind == d3dx10::FxToken::End || t.length > 0);
        for (; counted < t.offset; ++counted)
            if (source[counted] == '\n') {
                ++line;
                lineStart = counted + 1;
            }
        FUZZ_CHECK(t.line == line);
        FUZZ_CHECK(t.column == static_cast<int>(t.offset - lineStart) + 1);
        next = t.offset + t.length;
    }
}

void CheckParse(const std::string& source) {
    const d3dx10::FxParseResult r = d3dx10::ParseFx(source);
    FUZZ_CHECK(r.shaderSource.size() == source.size());
    // Only newlines have to match byte for byte; other bytes may differ as long as the length and
    // the line breaks stay.
    for (size_t i = 0; i < source.size(); ++i) FUZZ_CHECK((source[i] == '\n') == (r.shaderSource[i] == '\n'));
    if (!r.ok) FUZZ_CHECK(!r.errors.empty());
    const int lines = LineCount(source);
    for (const d3dx10::FxMessage& m : r.errors) {
        FUZZ_CHECK(!m.text.empty());
        FUZZ_CHECK(m.line >= 0 && m.line <= lines);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size);
    CheckTokens(source);
    CheckParse(source);
    return 0;
}
