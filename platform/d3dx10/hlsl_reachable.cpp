/*
 * Cuts from an HLSL text the functions one entry point does not need, leaving what remains at its
 * old line and column. The index constructor walks the tokens once, splits the text into top-level
 * declarations, and records each function's extent and identifiers; identifiers found elsewhere
 * become roots. Reach follows names, not calls, so a function may be kept merely because its name
 * is mentioned. ReachableFrom copies the text around the unreached functions, and HlslEntryTexts
 * builds the index only when a second text is asked for.
 */
#include "d3dx10/hlsl_reachable.h"

#include <algorithm>
#include <cctype>

#include "d3dx10/fx_tokenizer.h"

namespace d3dx10 {
namespace {

bool Is(const FxToken& t, const char* text) { return t.kind == FxToken::Punct && t.text == text; }

// Keywords that open a top-level block which is not a function body.
bool OpensNonFunction(const std::string_view first) {
    for (const char* k : {"struct", "cbuffer", "tbuffer", "class", "interface", "namespace", "typedef"})
        if (first == k) return true;
    return false;
}
// Blocks that end their declaration without a ';'.
bool EndsAtBrace(const std::string_view first) {
    return first == "cbuffer" || first == "tbuffer" || first == "namespace";
}

// Offsets where preprocessor lines start: names in them are used (a macro
// may call a function), and a definition that holds one is left alone.
std::vector<size_t> DirectiveLines(const std::string& s, std::vector<std::string>* names) {
    std::vector<size_t> starts;
    for (size_t line = 0; line < s.size();) {
        size_t at = line;
        while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
        size_t next = s.find('\n', line);
        if (next == std::string::npos) next = s.size();
        if (at < s.size() && s[at] == '#') {
            starts.push_back(line);
            for (size_t i = at; i < next;) {
                if (std::isalpha(static_cast<unsigned char>(s[i])) || s[i] == '_') {
                    const size_t b = i;
                    while (i < next && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
                    names->push_back(s.substr(b, i - b));
                } else {
                    ++i;
                }
            }
            // A continued directive goes on to the next line.
            while (next < s.size() && next > 0 && s[next - 1] == '\\') {
                next = s.find('\n', next + 1);
                if (next == std::string::npos) next = s.size();
            }
        }
        line = next + 1;
    }
    return starts;
}

// Each blank that is kept becomes one space, so columns counted in bytes hold: a tab before a word
// turns into a single space.
std::string WithoutTrailingBlanks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    size_t blanks = 0;  // pending, written only when something follows on the line
    for (char ch : s) {
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++blanks;
            continue;
        }
        if (ch != '\n') out.append(blanks, ' ');
        blanks = 0;
        out += ch;
    }
    return out;
}

}  // namespace

HlslFunctionIndex::HlslFunctionIndex(const std::string& text) : source_(WithoutTrailingBlanks(text)) {
    const std::string& source = source_;
    std::vector<std::string> roots;
    const std::vector<size_t> directives = DirectiveLines(source, &roots);
    FxLexer lexer(source);

    // One top-level declaration at a time: a function definition ends at its
    // closing brace, anything else at a ';' outside brackets (or a cbuffer's brace).
    std::vector<std::string> names;
    size_t begin = 0;
    std::string_view first;
    bool started = false, sawEquals = false, isFunction = false, blockSeen = false;
    std::string functionName, lastIdentifier;
    int round = 0, square = 0, curly = 0;

    auto finish = [&](size_t end) {
        if (isFunction) {
            Function f;
            f.name = functionName;
            f.begin = begin;
            f.end = end;
            // `directives` is in ascending order, so this finds the first one at or after `begin`.
            // A directive at 40 pins a definition spanning 10 to 60, but not one whose end is 40.
            const auto inside = std::lower_bound(directives.begin(), directives.end(), begin);
            f.removable = inside == directives.end() || *inside >= end;
            const auto from = source.begin() + static_cast<long>(begin), to = source.begin() + static_cast<long>(end);
            f.lineBreaks = static_cast<size_t>(std::count(from, to, '\n'));
            const size_t lastBreak = source.rfind('\n', end - 1);
            // For "float f() {\n  return 1;\n} float g;" the definition has 2 line breaks and 1
            // byte, the brace, on its last line, so two breaks and one space take its place and g
            // keeps its column.
            f.lastLine = lastBreak == std::string::npos || lastBreak < begin ? end - begin : end - lastBreak - 1;
            if (end == source.size() || source[end] == '\n') f.lastLine = 0;  // nothing after it to keep in place
            f.uses = std::move(names);
            // Overloads share a name, hence the multimap: reaching the name reaches them all.
            byName_.emplace(f.name, functions_.size());
            functions_.push_back(std::move(f));
        } else {
            roots.insert(roots.end(), names.begin(), names.end());
        }
        names.clear();
        started = sawEquals = isFunction = blockSeen = false;
        functionName.clear();
        lastIdentifier.clear();
    };

    for (FxToken t = lexer.Next(); t.kind != FxToken::End; t = lexer.Next()) {
        if (!started) {
            started = true;
            begin = t.offset;
            first = t.text;
        }
        if (t.kind == FxToken::Identifier) names.emplace_back(t.text);
        // Taken before this token changes the counts, so a bracket that opens at the outermost
        // level still sees `top` as true.
        const bool top = round == 0 && square == 0 && curly == 0;
        if (Is(t, "(")) {
            // The identifier right before the first outer parenthesis is the candidate name: PS in
            // "float4 PS(float2 uv) : SV_Target {". "Texture2D t : register(t0);" yields register,
            // but no block follows, so it is not taken for a function.
            if (top && !blockSeen && !sawEquals && functionName.empty() && !lastIdentifier.empty())
                functionName = lastIdentifier;
            ++round;
        } else if (Is(t, ")")) {
            round = std::max(0, round - 1);
        } else if (Is(t, "[")) {
            ++square;
        } else if (Is(t, "]")) {
            square = std::max(0, square - 1);
        } else if (Is(t, "{")) {
            if (top && !blockSeen) {
                blockSeen = true;
                // Only the first outer block decides. An equals sign before it means an
                // initializer, as in "float a[2] = {1, 2};".
                isFunction = !functionName.empty() && !sawEquals && !OpensNonFunction(first);
            }
            ++curly;
        } else if (Is(t, "}")) {
            curly = std::max(0, curly - 1);
            // A struct goes on past its brace to the ';', since variables may be declared between
            // the two.
            if (curly == 0 && round == 0 && square == 0 && (isFunction || EndsAtBrace(first))) finish(t.offset + 1);
        } else if (Is(t, "=") && top) {
            sawEquals = true;
        } else if (Is(t, ";") && top) {
            finish(t.offset + 1);
        }
        lastIdentifier = t.kind == FxToken::Identifier ? std::string(t.text) : std::string();
    }
    if (started) {
        isFunction = false;  // cut short: keep what it uses
        finish(source.size());
    }

    fromRoots_.assign(functions_.size(), false);
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    // What the roots reach does not depend on the entry point, so it is marked once here and
    // ReachableFrom starts from a copy.
    for (const auto& name : roots) Reach(name, &fromRoots_);
}

// Marks the functions called `name` and all they use, depth first without recursion.
void HlslFunctionIndex::Reach(const std::string& name, std::vector<bool>* reached) const {
    std::vector<const std::string*> work{&name};
    while (!work.empty()) {
        const std::string* next = work.back();
        work.pop_back();
        for (auto [it, end] = byName_.equal_range(*next); it != end; ++it) {
            // Marking a function before following its names ends cycles and has those names pushed
            // only once.
            if ((*reached)[it->second]) continue;
            (*reached)[it->second] = true;
            for (const auto& used : functions_[it->second].uses) work.push_back(&used);
        }
    }
}

std::string HlslFunctionIndex::ReachableFrom(const std::string& entryPoint) const {
    std::vector<bool> reached = fromRoots_;
    Reach(entryPoint, &reached);
    std::string text;
    size_t copied = 0;
    for (size_t i = 0; i < functions_.size(); ++i) {
        const Function& f = functions_[i];
        if (reached[i] || !f.removable) continue;
        // Functions are stored in source order, so one forward pass does. A kept function leaves
        // `copied` alone and goes out with the next stretch.
        text.append(source_, copied, f.begin - copied);
        text.append(f.lineBreaks, '\n');
        text.append(f.lastLine, ' ');
        copied = f.end;
    }
    text.append(source_, copied, std::string::npos);
    return text;
}

const std::string& HlslEntryTexts::For(const std::string& source, const std::string& entryPoint) {
    // The reference returned is to `source` on the first call and to text_ afterwards, which the
    // next call overwrites. The index is built from the source of the second call and kept, so
    // later calls must pass the same text.
    if (first_) {
        first_ = false;
        return source;
    }
    if (!index_) index_ = std::make_unique<HlslFunctionIndex>(source);
    text_ = index_->ReachableFrom(entryPoint);
    return text_;
}

}  // namespace d3dx10
