// show-assetgen OUTPUT_DIR [--pcm-only | --icons-only]
// Writes the show's eight textures, its desktop icon (icons/<size>x<size>/show.png)
// and its music into OUTPUT_DIR. The music is encoded by piping PCM into lame;
// with --pcm-only it is written as 1.wav instead. --icons-only writes the icon alone.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/mp3_encoder.h"
#include "audio/soundtrack.h"
#include "audio/wav_file.h"
#include "image/app_icon.h"
#include "image/textures.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // If the open fails, the stream is in a failed state, the write does nothing and the result is
    // false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Returns the exit status so that main can report and leave in one statement; 1 means a failed
// run, 2 wrong usage.
int Fail(const std::string& message) {
    std::fprintf(stderr, "show-assetgen: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    bool pcmOnly = false;
    bool iconsOnly = false;
    bool badArgs = false;
    // The directory may stand before or after the options. An empty argument, an unknown option or
    // a second directory ends up in badArgs.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--pcm-only")
            pcmOnly = true;
        else if (arg == "--icons-only")
            iconsOnly = true;
        else if (!arg.empty() && arg[0] != '-' && outDir.empty())
            outDir = arg;
        else
            badArgs = true;
    }
    // Checked before anything is created, so wrong usage leaves the disk untouched.
    if (outDir.empty() || badArgs || (pcmOnly && iconsOnly)) {
        std::fprintf(stderr, "usage: show-assetgen OUTPUT_DIR [--pcm-only | --icons-only]\n");
        return 2;
    }
    const std::filesystem::path dir(outDir);
    std::error_code ec;
    // With ec passed, a failure is reported there instead of thrown; a directory that already
    // exists is not an error.
    std::filesystem::create_directories(dir, ec);
    if (ec) return Fail("cannot create " + outDir + ": " + ec.message());

    for (const auto& icon : assetgen::MakeIconFiles()) {
        const std::filesystem::path path = dir / icon.path;
        // An icon path has folders of its own, which must exist before the file can be opened.
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec || !WriteFile(path, icon.png)) return Fail("cannot write " + path.string());
        std::printf("%s: %dx%d, %zu bytes\n", icon.path.c_str(), icon.size, icon.size, icon.png.size());
    }
    // The icons are written before this test, so --pcm-only produces them as well.
    if (iconsOnly) return 0;

    std::vector<assetgen::TextureFile> textures;
    std::string error;
    // All textures are encoded before the first is written, so an encoding failure writes none of
    // them, though the icons are already in place.
    if (!assetgen::MakeTextureFiles(textures, error)) return Fail(error);
    for (const auto& texture : textures) {
        if (!WriteFile(dir / texture.name, texture.jpeg)) return Fail("cannot write " + (dir / texture.name).string());
        std::printf("%s: %dx%d, %zu bytes\n", texture.name.c_str(), texture.width, texture.height, texture.jpeg.size());
    }

    assetgen::SoundtrackLevels levels;
    const assetgen::Pcm pcm = assetgen::MakeSoundtrack(&levels);
    // samples counts every channel's values, hence the division by channels: 882000 values in 2
    // channels at 44100 Hz last 10 seconds. Casting first keeps the fraction.
    const double seconds = static_cast<double>(pcm.samples.size()) / pcm.channels / pcm.sampleRate;
    if (pcmOnly) {
        if (!WriteFile(dir / "1.wav", assetgen::EncodeWav(pcm)))
            return Fail("cannot write " + (dir / "1.wav").string());
        // Only starts the line; the summary after both branches completes it.
        std::printf("1.wav: ");
    } else {
        // Unlike the other outputs, this file is written by the encoder call itself, which
        // therefore takes a path.
        if (!assetgen::EncodeMp3WithLame(pcm, (dir / "1.mp3").string(), error)) return Fail(error);
        std::printf("1.mp3: %d kbit/s, ", assetgen::kMp3Kbps);
    }
    std::printf("%.1f s, %.1f LUFS, peak %.1f dBFS, scenes %.1f / %.1f / %.1f LUFS\n", seconds, levels.integratedLufs,
                levels.samplePeakDb, levels.sectionLufs[0], levels.sectionLufs[1], levels.sectionLufs[2]);
    return 0;
}
