/*
 * Separates the effect syntax of a source from its HLSL. FxParser walks the tokens once; outside
 * braces it picks out techniques, sampler declarations and state blocks, records them, and
 * overwrites with spaces what glslang should not see. Other text is checked for bracket depth and
 * passes through unchanged. The copy of the source keeps its length throughout, so token offsets
 * index it directly. The first error ends the parse: Fail throws a ParseError, which Run turns
 * into an entry of the result's error list.
 */
#include "d3dx10/fx_parser.h"

#include <deque>

#include "d3dx10/fx_tokenizer.h"

namespace d3dx10 {
namespace {

struct ParseError {
    FxMessage message;
};

// Deeper than this, glslang's recursive descent runs out of stack; no real
// shader comes near it.
constexpr int kMaxNesting = 512;

bool Opens(const FxToken& t) { return t.kind == FxToken::Punct && (t.text == "(" || t.text == "[" || t.text == "{"); }
bool Closes(const FxToken& t) { return t.kind == FxToken::Punct && (t.text == ")" || t.text == "]" || t.text == "}"); }

class FxParser {
public:
    explicit FxParser(const std::string& source) : lexer_(source) { result_.shaderSource = source; }

    FxParseResult Run() {
        try {
            // The first counter follows braces and tells whether the walk is at file level; the
            // second counts all three bracket kinds and only serves the limit. 512 open brackets
            // pass, the 513th fails.
            int depth = 0, nesting = 0;
            while (Peek().kind != FxToken::End) {
                const FxToken& t = Peek();
                if (depth == 0 && t.kind == FxToken::Identifier) {
                    if (t.text == "technique10" || t.text == "technique") {
                        ParseTechnique();
                        continue;
                    }
                    if (t.text == "SamplerState" || t.text == "SamplerComparisonState") {
                        ParseSampler();
                        continue;
                    }
                    // Looking two tokens ahead takes only the form "type name {" and leaves other
                    // uses of these words in the HLSL. ParseStateBlock relies on this test and
                    // does not repeat it.
                    if ((t.text == "BlendState" || t.text == "DepthStencilState" || t.text == "RasterizerState") &&
                        Peek(1).kind == FxToken::Identifier && Peek(2).text == "{") {
                        ParseStateBlock();
                        continue;
                    }
                }
                if (t.text == "{") ++depth;
                if (t.text == "}" && depth > 0) --depth;
                if (Opens(t) && ++nesting > kMaxNesting)
                    Fail(t, "brackets nested more than " + std::to_string(kMaxNesting) + " deep");
                if (Closes(t) && nesting > 0) --nesting;
                Next();
            }
            result_.ok = true;
        } catch (const ParseError& e) {
            result_.ok = false;
            result_.errors.push_back(e.message);
        }
        return std::move(result_);
    }

private:
    // A reference stays valid until its token is taken with Next.
    const FxToken& Peek(size_t ahead = 0) {
        // Once End is queued, looking further ahead returns it and the lexer is not called again.
        // The queue is a deque because adding at its back leaves references to queued tokens
        // intact, which Run needs when it holds "t" across Peek(1) and Peek(2).
        while (ahead >= ahead_.size()) {
            if (!ahead_.empty() && ahead_.back().kind == FxToken::End) return ahead_.back();
            ahead_.push_back(lexer_.Next());
        }
        return ahead_[ahead];
    }
    FxToken Next() {
        const FxToken t = Peek();
        // End is not removed, so it can be taken any number of times; a loop that skips tokens has
        // to test for it or it would not finish.
        if (t.kind != FxToken::End) {
            ahead_.pop_front();
            previous_ = t;
        }
        return t;
    }
    [[noreturn]] void Fail(const FxToken& at, const std::string& text) {
        throw ParseError{FxMessage{at.line, at.column, text}};
    }
    static std::string Shown(const FxToken& t) {
        return t.kind == FxToken::End ? "end of file" : "'" + std::string(t.text) + "'";
    }
    // A string literal does not match, even if its text equals the expected one.
    FxToken Expect(const char* text) {
        if (Peek().text != text || Peek().kind == FxToken::End || Peek().kind == FxToken::String)
            Fail(Peek(), std::string("expected '") + text + "' before " + Shown(Peek()));
        return Next();
    }
    FxToken ExpectIdentifier(const char* what) {
        if (Peek().kind != FxToken::Identifier)
            Fail(Peek(), std::string("expected ") + what + " before " + Shown(Peek()));
        return Next();
    }
    bool Accept(const char* text) {
        if (Peek().kind == FxToken::End || Peek().text != text) return false;
        Next();
        return true;
    }

    // Blanks [from, to) of the shader source, keeping line breaks.
    void Blank(size_t from, size_t to) {
        // Writes spaces instead of erasing, so the length stays the same and offsets of tokens
        // still to come remain right. Kept line breaks leave the line numbers unchanged.
        for (size_t i = from; i < to && i < result_.shaderSource.size(); ++i)
            if (result_.shaderSource[i] != '\n' && result_.shaderSource[i] != '\r') result_.shaderSource[i] = ' ';
    }
    size_t EndOfPrevious() const { return previous_.offset + previous_.length; }

    void SkipAnnotations() {
        if (Peek().text != "<") return;
        const FxToken open = Next();
        while (Peek().text != ">") {
            if (Peek().kind == FxToken::End) Fail(open, "unterminated annotation block");
            Next();
        }
        Next();
    }

    void ParseTechnique() {
        const size_t start = Peek().offset;
        Next();
        FxTechnique technique;
        const FxToken name = ExpectIdentifier("technique name");
        technique.name = name.text;
        technique.line = name.line;
        technique.column = name.column;
        SkipAnnotations();
        Expect("{");
        while (!Accept("}")) {
            if (Peek().text != "pass") Fail(Peek(), "expected 'pass' before " + Shown(Peek()));
            technique.passes.push_back(ParsePass());
        }
        // The semicolon is optional here. If there is one, it becomes the previous token and is
        // blanked with the technique instead of being left over for glslang.
        Accept(";");
        Blank(start, EndOfPrevious());
        result_.techniques.push_back(std::move(technique));
    }

    FxPass ParsePass() {
        const FxToken keyword = Next();
        FxPass pass;
        pass.line = keyword.line;
        pass.column = keyword.column;
        if (Peek().kind == FxToken::Identifier) pass.name = Next().text;
        SkipAnnotations();
        Expect("{");
        while (!Accept("}")) ParsePassStatement(&pass);
        // Tested only after the closing brace, since the states may come in any order. A shader
        // set to NULL has an empty entry point and so counts as missing. The effect compiler can
        // therefore count on both names being there.
        if (pass.vertexShader.entryPoint.empty() || pass.pixelShader.entryPoint.empty())
            Fail(keyword, "pass '" + pass.name + "' needs a vertex shader and a pixel shader");
        return pass;
    }

    void ParsePassStatement(FxPass* pass) {
        const FxToken call = ExpectIdentifier("pass state");
        if (call.text == "SetGeometryShader") {
            Expect("(");
            if (!Accept("NULL") && !Accept("0")) Fail(Peek(), "geometry shaders are not supported");
            Expect(")");
            Expect(";");
            return;
        }
        FxShaderBinding* binding = nullptr;
        const char* stagePrefix = nullptr;
        if (call.text == "SetVertexShader") {
            binding = &pass->vertexShader;
            stagePrefix = "vs_";
        } else if (call.text == "SetPixelShader") {
            binding = &pass->pixelShader;
            stagePrefix = "ps_";
        } else {
            // Fail does not return, so past this chain both the binding and the prefix are set.
            Fail(call, "unsupported pass state '" + std::string(call.text) + "'");
        }
        Expect("(");
        if (Accept("NULL") || Accept("0")) {
            *binding = FxShaderBinding{};
        } else {
            const FxToken compile = ExpectIdentifier("CompileShader");
            if (compile.text != "CompileShader") Fail(compile, "expected CompileShader before " + Shown(compile));
            Expect("(");
            const FxToken profile = ExpectIdentifier("shader profile");
            // One profile fits each call: vs_4_0 in SetVertexShader and ps_4_0 in SetPixelShader.
            // Even vs_4_1 is refused.
            if (profile.text != std::string(stagePrefix) + "4_0")
                Fail(profile, "shader profile '" + std::string(profile.text) + "' does not fit " +
                                  std::string(call.text) + " in fx_4_0");
            Expect(",");
            const FxToken entry = ExpectIdentifier("entry point");
            Expect("(");
            if (Peek().text != ")") Fail(Peek(), "entry point arguments are not supported");
            Expect(")");
            Expect(")");
            binding->profile = profile.text;
            binding->entryPoint = entry.text;
            // The effect compiler gives this place to errors that have no line of their own, such
            // as a missing entry point.
            binding->line = entry.line;
            binding->column = entry.column;
        }
        Expect(")");
        Expect(";");
    }

    // key [ '[' n ']' ] = value ;  Returns false at the closing brace.
    bool ParseField(std::string* key, std::vector<std::string>* value, FxToken* keyToken) {
        if (Accept("}")) return false;
        *keyToken = ExpectIdentifier("state name");
        *key = keyToken->text;
        // The index becomes part of the key: "BlendEnable[0] = TRUE;" gives the key
        // "BlendEnable[0]" and the value TRUE.
        if (Accept("[")) {
            const FxToken index = Next();
            if (index.kind != FxToken::Number) Fail(index, "expected an index before " + Shown(index));
            Expect("]");
            *key += "[" + std::string(index.text) + "]";
        }
        Expect("=");
        value->clear();
        while (Peek().text != ";") {
            // Stopping at a closing brace too reports a forgotten semicolon within its own block;
            // otherwise the loop would take in tokens up to some semicolon further down.
            if (Peek().kind == FxToken::End || Peek().text == "}") Fail(Peek(), "expected ';' before " + Shown(Peek()));
            value->emplace_back(Next().text);
        }
        if (value->empty()) Fail(Peek(), "expected a value before ';'");
        Next();
        return true;
    }

    void ParseSampler() {
        const FxToken type = Next();
        FxSamplerState state;
        if (type.text == "SamplerComparisonState") state.comparison = true;
        state.name = ExpectIdentifier("sampler name").text;
        if (Peek().text == "{") {
            const size_t open = Peek().offset;
            Next();
            std::string key, error;
            std::vector<std::string> value;
            FxToken keyToken;
            while (ParseField(&key, &value, &keyToken))
                if (!SetSamplerField(&state, key, value, &error)) Fail(keyToken, error);
            // Only the braces and their content are blanked, which leaves "SamplerState name ;" as
            // a declaration for the shaders that use it. This has to come before the semicolon is
            // taken: afterwards EndOfPrevious would lie behind the semicolon and erase that too.
            Blank(open, EndOfPrevious());
            Expect(";");
        }
        // Other forms (arrays, registers) are plain HLSL for glslang.
        result_.samplers.push_back(std::move(state));
    }

    void ParseStateBlock() {
        const size_t start = Peek().offset;
        FxStateBlock block;
        block.type = Next().text;
        block.name = Next().text;
        Expect("{");
        std::string key;
        std::vector<std::string> value;
        FxToken keyToken;
        while (ParseField(&key, &value, &keyToken)) {
            std::string joined;
            for (const auto& v : value) joined += v;
            block.fields.emplace_back(key, joined);
        }
        // Taken before blanking, unlike in ParseSampler, so the whole declaration disappears from
        // the HLSL, semicolon included. Its fields live on in stateBlocks.
        Expect(";");
        Blank(start, EndOfPrevious());
        result_.stateBlocks.push_back(std::move(block));
    }

    FxLexer lexer_;
    std::deque<FxToken> ahead_;
    FxToken previous_;
    FxParseResult result_;
};

}  // namespace

FxParseResult ParseFx(const std::string& source) {
    try {
        return FxParser(source).Run();
    } catch (...) {
        FxParseResult failed;
        failed.errors.push_back({0, 0, "fx parser failure"});
        return failed;
    }
}

}  // namespace d3dx10
