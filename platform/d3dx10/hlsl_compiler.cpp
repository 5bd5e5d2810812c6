#include "d3dx10/hlsl_compiler.h"

// glslang declares its HLSL options only when told the HLSL front end is built in.
#ifndef ENABLE_HLSL
#define ENABLE_HLSL 1
#endif
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <new>
#include <sstream>

#include "d3dx10/spirv_limits.h"

namespace d3dx10 {
namespace {

// Given to glslang as the name of the source and looked for again in its log, so both sides must
// use this one constant.
constexpr const char* kSourceName = "fx";

// glslang's process-wide set-up, run by the first compile and never undone.
void InitializeGlslangOnce() {
    // call_once makes concurrent first compiles wait until the set-up has finished.
    static std::once_flag once;
    std::call_once(once, [] { glslang::InitializeProcess(); });
}

// Reads a decimal number at `p`, advancing it; -1 when there is none.
int ReadNumber(const std::string& s, size_t* p) {
    size_t start = *p;
    while (*p < s.size() && std::isdigit(static_cast<unsigned char>(s[*p]))) ++*p;
    // At most nine digits are taken, since 999999999 still fits an int. `*p` has moved past the
    // digits even when a longer number gives -1.
    if (*p == start || *p - start > 9) return -1;
    return std::atoi(s.substr(start, *p - start).c_str());
}

// 1-based column of the token quoted at the start of `text` ("'x' : ...") on
// line `lineNo` of `source`; 1 when it cannot be found.
int TokenColumn(const std::string& source, int lineNo, const std::string& text) {
    if (text.size() < 3 || text[0] != '\'') return 1;
    const size_t close = text.find('\'', 1);
    if (close == std::string::npos || close == 1) return 1;
    const std::string token = text.substr(1, close - 1);
    size_t start = 0;
    // Steps over lineNo - 1 line breaks; a text with fewer lines gives column 1.
    for (int l = 1; l < lineNo; ++l) {
        start = source.find('\n', start);
        if (start == std::string::npos) return 1;
        ++start;
    }
    size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    const std::string lineText = source.substr(start, end - start);
    auto isWord = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
    for (size_t at = lineText.find(token); at != std::string::npos; at = lineText.find(token, at + 1)) {
        // A word token must stand alone: for 'a' on the line "max a" the hit at offset 1 is inside
        // max and is skipped, and the one at 4 gives column 5. A token that starts with
        // punctuation takes the first hit.
        const bool wordToken = isWord(token.front());
        if (wordToken && ((at > 0 && isWord(lineText[at - 1])) ||
                          (at + token.size() < lineText.size() && isWord(lineText[at + token.size()]))))
            continue;
        return static_cast<int>(at) + 1;
    }
    return 1;
}

// Line and column of the first whole-word `name` in `source`; none (0, 0)
// when it is not there or is no identifier.
FxMessage PlaceOf(const std::string& source, const std::string& name) {
    auto isWord = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
    if (name.empty() || !std::all_of(name.begin(), name.end(), isWord)) return {};
    for (size_t at = source.find(name); at != std::string::npos; at = source.find(name, at + 1)) {
        if ((at > 0 && isWord(source[at - 1])) ||
            (at + name.size() < source.size() && isWord(source[at + name.size()])))
            continue;
        const size_t lineStart = source.rfind('\n', at);
        FxMessage place;
        place.line = 1 + static_cast<int>(std::count(source.begin(), source.begin() + static_cast<long>(at), '\n'));
        place.column = static_cast<int>(at - (lineStart == std::string::npos ? 0 : lineStart + 1)) + 1;
        return place;
    }
    return {};
}

}  // namespace

std::vector<FxMessage> ParseGlslangLog(const std::string& log, const std::string& source) {
    // glslang writes "ERROR: fx:12: 'x' : text" without a column, and for parse
    // failures a closing "fx(12): error at column 5, HLSL parsing failed.".
    // A message's column is that of its quoted token on its line.
    std::vector<FxMessage> messages;
    std::istringstream lines(log);
    std::string line;
    const std::string errorTag = "ERROR: ";
    const std::string place = std::string(kSourceName) + ":";
    const std::string parsePlace = std::string(kSourceName) + "(";
    while (std::getline(lines, line)) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        FxMessage message;
        size_t p = 0;
        if (line.compare(0, parsePlace.size(), parsePlace) == 0) {
            p = parsePlace.size();
            message.line = ReadNumber(line, &p);
            const std::string columnTag = "): error at column ";
            if (message.line < 0 || line.compare(p, columnTag.size(), columnTag) != 0) continue;
            p += columnTag.size();
            message.column = ReadNumber(line, &p);
            if (message.column < 0 || p >= line.size() || line[p] != ',') continue;
            message.text = line.substr(line.find_first_not_of(' ', p + 1) == std::string::npos
                                           ? line.size()
                                           : line.find_first_not_of(' ', p + 1));
            if (!message.text.empty() && message.text.back() == '.') message.text.pop_back();
            messages.push_back(std::move(message));
            continue;
        }
        if (line.compare(0, errorTag.size(), errorTag) != 0) continue;
        std::string rest = line.substr(errorTag.size());
        if (rest.compare(0, place.size(), place) == 0) {
            p = place.size();
            const int lineNo = ReadNumber(rest, &p);
            if (lineNo < 0 || p >= rest.size() || rest[p] != ':') continue;
            message.line = lineNo;
            rest = rest.substr(p + 1);
        } else if (rest.find("compilation errors") != std::string::npos ||
                   rest.find("compilation terminated") != std::string::npos) {
            continue;
        }
        const size_t first = rest.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        message.text = rest.substr(first);
        if (message.line > 0) message.column = TokenColumn(source, message.line, message.text);
        messages.push_back(std::move(message));
    }
    return messages;
}

SpirvResult CompileHlslToSpirv(const std::string& source, ShaderStage stage, const std::string& entryPoint,
                               bool rowMajorMatrices) {
    SpirvResult result;
    try {
        InitializeGlslangOnce();
        const EShLanguage language = stage == ShaderStage::Vertex ? EShLangVertex : EShLangFragment;
        glslang::TShader shader(language);
        const char* text = source.c_str();
        const int length = static_cast<int>(source.size());
        const char* name = kSourceName;
        shader.setStringsWithLengthsAndNames(&text, &length, &name, 1);
        shader.setEntryPoint(entryPoint.c_str());
        // Passed apart from the source, so that the lines glslang counts stay those of `source`.
        if (rowMajorMatrices) shader.setPreamble("#pragma pack_matrix(row_major)\n");
        shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientVulkan, 100);
        shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
        shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
        // Keeps the semantic strings in SPIR-V: vertex inputs are matched by them.
        shader.setEnvTargetHlslFunctionality1();
        shader.setHlslIoMapping(true);
        shader.setAutoMapBindings(true);
        shader.setAutoMapLocations(true);
        // Direct3D gives a pixel shader w in SV_Position.w, while Vulkan gives 1/w in its fragment
        // coordinate; this makes glslang convert.
        if (stage == ShaderStage::Pixel) shader.setDxPositionW(true);
        shader.setEnhancedMsgs();

        const auto messages = static_cast<EShMessages>(EShMsgSpvRules | EShMsgVulkanRules | EShMsgReadHlsl |
                                                       EShMsgHlslOffsets | EShMsgEnhanced);
        if (!shader.parse(GetDefaultResources(), 100, false, messages)) {
            result.messages = ParseGlslangLog(shader.getInfoLog(), source);
            // A failure whose log yields no message still gets one, so a failed result is never
            // without a reason.
            if (result.messages.empty()) result.messages.push_back({0, 0, "HLSL compilation failed"});
            return result;
        }
        // Declared after `shader` so that it is destroyed first: glslang wants a program gone
        // before the shaders linked into it.
        glslang::TProgram program;
        program.addShader(&shader);
        // mapIO hands out the bindings and locations asked for by the auto-map settings and works
        // on the linked program, so it runs second.
        if (!program.link(messages) || !program.mapIO()) {
            const std::string log = std::string(program.getInfoLog()) + shader.getInfoLog();
            result.messages = ParseGlslangLog(log, source);
            if (log.find("Entry point not found") != std::string::npos)
                result.messages.push_back({0, 0, "entry point '" + entryPoint + "' not found"});
            if (result.messages.empty()) result.messages.push_back({0, 0, "HLSL link failed"});
            return result;
        }
        glslang::SpvOptions options;
        options.disableOptimizer = true;
        spv::SpvBuildLogger logger;
        glslang::GlslangToSpv(*program.getIntermediate(language), result.spirv, &logger, &options);
        if (result.spirv.empty()) {
            result.messages.push_back({0, 0, "SPIR-V generation failed: " + logger.getAllMessages()});
            return result;
        }
        // Each finding's name is searched for in the source to place its message, which stays at
        // 0, 0 when the name is not found there.
        for (auto& limit : CheckDirect3D10Limits(result.spirv)) {
            FxMessage message = PlaceOf(source, limit.name);
            message.text = std::move(limit.text);
            result.messages.push_back(std::move(message));
        }
        if (!result.messages.empty()) {
            // Code that breaks a limit is not handed out: a result that is not ok carries no
            // SPIR-V from here.
            result.spirv.clear();
            return result;
        }
        result.ok = true;
    } catch (const std::bad_alloc&) {
        // The throw may come after messages or code were stored, so the result starts afresh.
        result = SpirvResult{};
        result.messages.push_back({0, 0, "the HLSL compiler ran out of memory"});
    } catch (const std::exception& e) {
        result = SpirvResult{};
        result.messages.push_back({0, 0, std::string("HLSL compiler failure: ") + e.what()});
    } catch (...) {
        result = SpirvResult{};
        result.messages.push_back({0, 0, "HLSL compiler failure"});
    }
    return result;
}

}  // namespace d3dx10
