// show-effects compiles effect files at build time for a program that cannot
// compile them itself (the show in the browser): each file through the same
// compile the layer runs, in a child process, for GLSL ES 3.00, into one
// prebuilt file keyed by each effect file's bytes (prebuilt_effects.h).
//
//   show-effects --output Effects.fx.glsles Effects.fx
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "d3dx10/d3dx10.h"
#include "d3dx10/effect_source_wire.h"
#include "d3dx10/fx_message.h"
#include "d3dx10/isolated_compile.h"
#include "d3dx10/prebuilt_effects.h"

namespace {

// What the show passes to D3DX10CreateEffectFromFileW.
constexpr unsigned kShowHlslFlags = D3D10_SHADER_ENABLE_STRICTNESS;
// An .fx file is text: anything this big is not one.
constexpr std::uintmax_t kMaxEffectFileBytes = 16u << 20;

// Returns the exit code along with printing: 0 when help was asked for on stdout, 2 for a wrong
// command line.
int Usage(FILE* to) {
    std::fprintf(to,
                 "Usage: show-effects --output FILE [--flags N] EFFECT.fx...\n"
                 "Compiles each effect file for OpenGL ES 3.0 / WebGL 2 into FILE, which a\n"
                 "program built with SHOW_PREBUILT_EFFECTS reads as EFFECT.fx.glsles beside\n"
                 "EFFECT.fx. --flags: the HLSL flags the program compiles with (default 0x%x).\n",
                 kShowHlslFlags);
    return to == stdout ? 0 : 2;
}

// Reads the whole file into `text`, or returns false with the reason in `why`. The size is checked
// before reading, so an oversized file is refused without being loaded. A missing path already
// fails at file_size.
bool ReadFile(const std::string& path, std::string* text, std::string* why) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        *why = error.message();
        return false;
    }
    if (size > kMaxEffectFileBytes) {
        *why = "the file is too large for an effect file";
        return false;
    }
    // Binary mode keeps line ends as they are, which matters because the prebuilt file is keyed by
    // the exact bytes.
    std::ifstream in(path, std::ios::binary);
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A stream that could not be opened has its fail bit set and is neither good nor at its end,
    // so it is caught here rather than passing as an empty effect.
    if (!in.good() && !in.eof()) {
        *why = "cannot read the file";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string output;
    unsigned flags = kShowHlslFlags;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") return Usage(stdout);
        // An option given last without its value does not match here; it falls through to the dash
        // test and prints the usage.
        if (arg == "--output" && i + 1 < argc) {
            output = argv[++i];
        } else if (arg == "--flags" && i + 1 < argc) {
            char* end = nullptr;
            // Base 0 lets the prefix choose the number system: 0x10 is 16, 010 is 8 and 10 is ten.
            // Trailing characters, as in 12z, are refused through `end`.
            flags = static_cast<unsigned>(std::strtoul(argv[++i], &end, 0));
            if (end == nullptr || *end != '\0') return Usage(stderr);
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage(stderr);
        } else {
            inputs.push_back(arg);
        }
    }
    if (output.empty() || inputs.empty()) return Usage(stderr);

    std::vector<d3dx10::PrebuiltEffect> entries;
    // The flags are applied after all arguments are read, so --flags counts for every input
    // wherever it stands. The first file that fails ends the run before anything is written, which
    // leaves an earlier output as it was.
    for (const std::string& input : inputs) {
        d3dx10::PrebuiltEffect entry;
        entry.hlslFlags = flags;
        std::string why;
        if (!ReadFile(input, &entry.text, &why)) {
            std::fprintf(stderr, "%s: error: %s\n", input.c_str(), why.c_str());
            return 1;
        }
        d3dx10::EffectSource source;
        std::vector<d3dx10::FxMessage> errors;
        // Messages carry only the file name: effects/Effects.fx is reported as Effects.fx.
        const std::string name = std::filesystem::path(input).filename().string();
        if (!d3dx10::CompileEffectSourceIsolated(entry.text, flags, &source, &errors, d3dx10::ChildLimits{},
                                                 d3dx10::GlslTarget::Es300)) {
            // A child can fail without leaving any message, and the build would then stop with no
            // explanation.
            if (errors.empty()) errors.push_back({0, 0, "compilation failed"});
            std::fputs(d3dx10::FormatMessages(name, errors).c_str(), stderr);
            return 1;
        }
        entry.compiled = d3dx10::EncodeCompiledEffect(true, source, {});
        entries.push_back(std::move(entry));
    }

    // Written whole under another name first: a build stopped halfway leaves no half file.
    const std::string bytes = d3dx10::EncodePrebuiltEffects(entries);
    // The suffix keeps the partial file in the output's own directory, so the rename stays within
    // one directory.
    const std::string partial = output + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The stream buffers its data, so a full disk may show only when close flushes it. The
        // test must therefore follow the close.
        out.close();
        if (!out) {
            std::fprintf(stderr, "%s: error: cannot write the file\n", partial.c_str());
            std::remove(partial.c_str());
            return 1;
        }
    }
    std::error_code error;
    // An existing output is replaced by this step, and only once the new bytes are completely
    // written.
    std::filesystem::rename(partial, output, error);
    if (error) {
        std::fprintf(stderr, "%s: error: %s\n", output.c_str(), error.message().c_str());
        std::remove(partial.c_str());
        return 1;
    }
    std::printf("show-effects: %zu effect file%s for GLSL ES 3.00 in %s (%zu bytes)\n", entries.size(),
                entries.size() == 1 ? "" : "s", output.c_str(), bytes.size());
    return 0;
}
