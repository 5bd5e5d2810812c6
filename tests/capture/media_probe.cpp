/*
 * Runs ffprobe and ffmpeg on media files and measures the pixels they decode to. ProbeStreams
 * turns ffprobe's flat listing into one record per stream, and DecodePicture uses that record's
 * size to check the raw RGB bytes ffmpeg writes. The measuring functions then work on those bytes
 * alone, mostly through At, which checks no bounds, so callers must keep their rectangles inside
 * the picture. A program that fails shows up as an empty list or false, never as an exception from
 * here.
 */
#include "media_probe.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "program_runner.h"

namespace capture_test {

std::vector<StreamInfo> ProbeStreams(const std::string& path) {
    ProgramResult r =
        RunProgram({"ffprobe", "-v", "error", "-count_frames", "-show_entries",
                    "stream=codec_type,codec_name,width,height,pix_fmt,nb_read_frames,duration", "-of", "flat", path});
    std::vector<StreamInfo> streams;
    if (r.exitCode != 0) return streams;
    // Lines such as: streams.stream.0.codec_name="h264"
    std::map<int, std::map<std::string, std::string>> fields;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const std::string prefix = "streams.stream.";
        size_t eq = line.find('=');
        if (line.rfind(prefix, 0) != 0 || eq == std::string::npos) continue;
        // For streams.stream.0.codec_name="h264" the prefix is 15 characters and this dot is at
        // 16, which gives index 0, key codec_name and, without its quotes, the value h264.
        size_t dot = line.find('.', prefix.size());
        if (dot == std::string::npos || dot > eq) continue;
        int index = std::stoi(line.substr(prefix.size(), dot - prefix.size()));
        std::string value = line.substr(eq + 1);
        if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
        fields[index][line.substr(dot + 1, eq - dot - 1)] = value;
    }
    // The map is ordered by number, so stream 10 comes after stream 2 whatever order the lines
    // had.
    for (auto& entry : fields) {
        auto& f = entry.second;  // clang 14 cannot capture a structured binding
        StreamInfo s;
        s.type = f["codec_type"];
        s.codec = f["codec_name"];
        s.pixelFormat = f["pix_fmt"];
        // A field ffprobe left out reads as an empty string and an unknown one as N/A. std::stod
        // throws on both, and the fallback stands in.
        auto number = [&](const char* key, double fallback) {
            try {
                return std::stod(f[key]);
            } catch (...) {
                return fallback;
            }
        };
        s.width = static_cast<int>(number("width", 0));
        s.height = static_cast<int>(number("height", 0));
        s.frames = static_cast<int64_t>(number("nb_read_frames", -1));
        s.duration = number("duration", -1);
        streams.push_back(s);
    }
    return streams;
}

int64_t Picture::LitPixels(int x0, int y0, int x1, int y1) const {
    int64_t lit = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = At(x, y);
            if (p[0] | p[1] | p[2]) ++lit;
        }
    }
    return lit;
}

int Picture::Brightest(int x0, int y0, int x1, int y1) const {
    int brightest = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = At(x, y);
            brightest = std::max({brightest, int{p[0]}, int{p[1]}, int{p[2]}});
        }
    }
    return brightest;
}

double Picture::EdgeStrength(int x0, int y0, int x1, int y1) const {
    auto luma = [&](int x, int y) {
        const uint8_t* p = At(x, y);
        return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
    };
    std::vector<double> gradients;
    // Each gradient needs a right and a lower neighbour, so the last column and row are only read
    // as neighbours: 10 x 10 pixels give 81 gradients.
    for (int y = y0; y + 1 < y1; ++y) {
        for (int x = x0; x + 1 < x1; ++x) {
            const double here = luma(x, y);
            gradients.push_back(std::abs(luma(x + 1, y) - here) + std::abs(luma(x, y + 1) - here));
        }
    }
    if (gradients.empty()) return 0;
    // One in 200 is the 0.5%, but at least one: 81 gradients would otherwise give 0 and a division
    // by zero below.
    const size_t steepest = std::max<size_t>(1, gradients.size() / 200);
    // Moves the largest values to the front without sorting them, which is enough for a mean.
    std::nth_element(gradients.begin(), gradients.begin() + static_cast<std::ptrdiff_t>(steepest) - 1, gradients.end(),
                     std::greater<>());
    double sum = 0;
    for (size_t i = 0; i < steepest; ++i) sum += gradients[i];
    return sum / static_cast<double>(steepest);
}

double MeanDifference(const Picture& a, const Picture& b) {
    // Pictures that cannot be compared count as wholly different, so a test that expects likeness
    // fails.
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(a.rgb[i] - b.rgb[i]);
    return sum / static_cast<double>(a.rgb.size());
}

bool DecodePicture(const std::string& path, Picture* picture) {
    std::vector<StreamInfo> streams = ProbeStreams(path);
    if (streams.size() != 1 || streams[0].width <= 0 || streams[0].height <= 0) return false;
    ProgramResult r =
        RunProgram({"ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", "pipe:1"});
    const size_t size = static_cast<size_t>(streams[0].width) * streams[0].height * 3;
    // The output must be exactly one frame long, so a cut-off picture or a file of several frames
    // is refused. The caller's picture is changed only after this check.
    if (r.exitCode != 0 || r.out.size() != size) return false;
    picture->width = streams[0].width;
    picture->height = streams[0].height;
    picture->rgb.assign(r.out.begin(), r.out.end());
    return true;
}

}  // namespace capture_test
