// What one entry point of an HLSL text needs: glslang parses the whole text
// for every entry point, so a file with many passes would cost time
// quadratic in its entry points. Functions the entry point cannot reach are
// taken out before glslang sees them, down to their line breaks and the
// blanks before the code that follows on their last line, and so are blanks
// at the ends of lines (the fx parser leaves whole techniques as blanks):
// every line and column that stays is where it was.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace d3dx10 {

// The top-level functions of one text and the names each one uses. Built in
// one pass over the text.
class HlslFunctionIndex {
public:
    explicit HlslFunctionIndex(const std::string& source);
    // The source without the function definitions `entryPoint` cannot reach.
    std::string ReachableFrom(const std::string& entryPoint) const;
    size_t FunctionCount() const { return functions_.size(); }

private:
    struct Function {
        std::string name;
        size_t begin = 0, end = 0;      // the whole definition, attributes to closing brace
        std::vector<std::string> uses;  // identifiers in it
        bool removable = true;          // false when a preprocessor line falls inside
        size_t lineBreaks = 0;          // in [begin, end)
        size_t lastLine = 0;            // bytes after the last line break, when code follows them
    };
    void Reach(const std::string& name, std::vector<bool>* reached) const;

    std::string source_;  // trailing blanks removed
    std::vector<Function> functions_;
    std::multimap<std::string, size_t> byName_;
    std::vector<bool> fromRoots_;  // reached from names used outside any function
};

// The texts the entry points of one effect compile from: the first one asked
// for gets the whole text, so that glslang reports an error anywhere in it;
// every later one only what its entry point reaches.
class HlslEntryTexts {
public:
    const std::string& For(const std::string& source, const std::string& entryPoint);

private:
    bool first_ = true;
    std::unique_ptr<HlslFunctionIndex> index_;
    std::string text_;
};

}  // namespace d3dx10
