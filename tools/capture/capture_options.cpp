#include "capture_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "d3d10/tools.h"
#include "ffmpeg_args.h"

namespace capture {
namespace {

constexpr int kMaxFps = 240;
constexpr double kMaxSeconds = 24 * 3600;  // keeps frame numbers far from overflow

// The usual upload sizes by name; any other even size by its numbers.
struct NamedSize {
    const char* name;
    int width;
    int height;
};
constexpr NamedSize kNamedSizes[] = {
    {"720p", 1280, 720}, {"1080p", 1920, 1080}, {"1440p", 2560, 1440}, {"2160p", 3840, 2160}};

const char* const kVideoExtensions[] = {".mp4", ".m4v", ".mov", ".mkv"};

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseSeconds(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "WxH" with even sides from 2 to 16384, read as the platform reads SHOW_RENDER_SIZE.
bool ParseWxH(const std::string& text, int* width, int* height) {
    const d3d10gl::RenderSizeText parsed = d3d10gl::ParseRenderSize(text);
    if (!parsed.valid || parsed.native) return false;
    *width = parsed.size.width;
    *height = parsed.size.height;
    return true;
}

bool EvenWithin(int width, int height, int minWidth, int minHeight, int maxWidth, int maxHeight) {
    return width % 2 == 0 && height % 2 == 0 && width >= minWidth && height >= minHeight && width <= maxWidth &&
           height <= maxHeight;
}

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

bool ParseSize(const std::string& text, int* width, int* height) {
    for (const NamedSize& named : kNamedSizes) {
        if (text == named.name) {
            *width = named.width;
            *height = named.height;
            return true;
        }
    }
    return ParseWxH(text, width, height) && EvenWithin(*width, *height, kMinWidth, kMinHeight, kMaxWidth, kMaxHeight);
}

std::string RenderRange(int maxSide) {
    return "an even WxH from 2x2 to " + SizeText(maxSide, maxSide);
}

bool HasVideoExtension(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* ext : kVideoExtensions) {
        std::string e = ext;
        if (lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

bool ParseTimes(const std::string& text, std::vector<double>* times, std::string* error) {
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::optional<double> t = ParseSeconds(item);
        if (!t || *t < 0 || *t > kMaxSeconds) {
            *error = "--frames-at: '" + item + "' is not a show time in seconds (0 to 86400)";
            return false;
        }
        times->push_back(*t);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::sort(times->begin(), times->end());
    times->erase(std::unique(times->begin(), times->end()), times->end());
    return true;
}

}  // namespace

bool ParseCaptureOptions(const std::vector<std::string>& args, CaptureOptions* options, std::string* error) {
    CaptureOptions parsed;
    bool outputGiven = false, secondsGiven = false, pngDirGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "--help" || name == "-h" || name == "--direct-readback") {
            if (value) {
                *error = name + " takes no value";
                return false;
            }
            (name == "--direct-readback" ? parsed.directReadBack : parsed.help) = true;
            continue;
        }
        const bool known = name == "--output" || name == "--fps" || name == "--size" || name == "--render-size" ||
                           name == "--seconds" || name == "--from" || name == "--jobs" ||
                           name == "--frames-at" || name == "--png-dir" || name == "--frame-timeout";
        if (!known) {
            *error = (name.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + name;
            return false;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                *error = name + " needs a value";
                return false;
            }
            value = args[++i];
        }
        const std::string& v = *value;
        if (name == "--output") {
            if (!HasVideoExtension(v)) {
                *error = "--output: '" + v + "' must end in .mp4, .m4v, .mov or .mkv";
                return false;
            }
            parsed.output = v;
            outputGiven = true;
        } else if (name == "--fps") {
            std::optional<int> fps = ParseInt(v);
            if (!fps || *fps < 1 || *fps > kMaxFps) {
                *error = "--fps: '" + v + "' is not a whole number from 1 to 240";
                return false;
            }
            parsed.fps = *fps;
        } else if (name == "--size") {
            if (!ParseSize(v, &parsed.width, &parsed.height)) {
                *error = "--size: '" + v + "' is not an even WxH from " + SizeText(kMinWidth, kMinHeight) + " to " +
                         SizeText(kMaxWidth, kMaxHeight) + ", nor 720p, 1080p, 1440p or 2160p";
                return false;
            }
        } else if (name == "--render-size") {
            if (!ParseWxH(v, &parsed.renderWidth, &parsed.renderHeight) ||
                !EvenWithin(parsed.renderWidth, parsed.renderHeight, 2, 2, d3d10gl::kLargestRenderSide, d3d10gl::kLargestRenderSide)) {
                *error = "--render-size: '" + v + "' is not " + RenderRange(d3d10gl::kLargestRenderSide);
                return false;
            }
        } else if (name == "--seconds") {
            std::optional<double> s = ParseSeconds(v);
            if (!s || *s <= 0 || *s > kMaxSeconds) {
                *error = "--seconds: '" + v + "' is not a show time in seconds above 0";
                return false;
            }
            parsed.seconds = *s;
            secondsGiven = true;
        } else if (name == "--from") {
            std::optional<double> s = ParseSeconds(v);
            if (!s || *s < 0 || *s > kMaxSeconds) {
                *error = "--from: '" + v + "' is not a show time in seconds (0 to 86400)";
                return false;
            }
            parsed.fromSeconds = *s;
        } else if (name == "--jobs") {
            std::optional<int> jobs = ParseInt(v);
            if (!jobs || *jobs < 1 || *jobs > 64) {
                *error = "--jobs: '" + v + "' is not a whole number from 1 to 64";
                return false;
            }
            parsed.jobs = *jobs;
        } else if (name == "--frame-timeout") {
            std::optional<double> s = ParseSeconds(v);
            if (!s || *s <= 0 || *s > kMaxSeconds) {
                *error = "--frame-timeout: '" + v + "' is not a time in seconds above 0";
                return false;
            }
            parsed.frameTimeout = *s;
        } else if (name == "--frames-at") {
            parsed.framesAt.clear();
            if (!ParseTimes(v, &parsed.framesAt, error)) return false;
        } else {  // --png-dir
            if (v.empty()) {
                *error = "--png-dir needs a directory";
                return false;
            }
            parsed.pngDir = v;
            pngDirGiven = true;
        }
    }
    if (parsed.help) {
        *options = parsed;
        return true;
    }
    if (parsed.WritesPngs() && outputGiven) {
        *error = "--frames-at writes pictures, not a video: --output does not apply";
        return false;
    }
    if (parsed.WritesPngs() && secondsGiven) {
        *error = "--frames-at stops after its last time: --seconds does not apply";
        return false;
    }
    if (!parsed.WritesPngs() && pngDirGiven) {
        *error = "--png-dir needs --frames-at";
        return false;
    }
    *options = parsed;
    return true;
}

void RenderSizeOf(const CaptureOptions& options, int* width, int* height) {
    if (options.renderWidth > 0) {
        *width = options.renderWidth;
        *height = options.renderHeight;
        return;
    }
    const PictureFit area = ShowArea(options.width, options.height);
    *width = area.width;
    *height = area.height;
}

std::string RenderSizeAboveLimit(const CaptureOptions& options, int glLimit) {
    int width = 0, height = 0;
    RenderSizeOf(options, &width, &height);
    const int side = std::min(glLimit, d3d10gl::kLargestRenderSide);
    if (options.renderWidth > 0) {
        return "--render-size: '" + SizeText(width, height) + "' is above what this GL draws: " + RenderRange(side);
    }
    return "--size: '" + SizeText(options.width, options.height) + "' needs a drawing of " +
           SizeText(width, height) + ", above what this GL draws (" + SizeText(side, side) +
           "): choose a smaller size";
}

std::string UsageText() {
    return "Usage: show-capture [options]\n"
           "Records the show to a video file without a display, at exact show times:\n"
           "frame k of the recording shows the show at k / fps seconds.\n"
           "\n"
           "  --output FILE        video to write (.mp4, .m4v, .mov or .mkv; default show.mp4)\n"
           "  --fps N              frames per second of show time, 1 to 240 (default 60)\n"
           "  --size WxH           size of the picture: an even WxH from 320x240 to 3840x2160\n"
           "                       (default 800x600), or 720p, 1080p, 1440p, 2160p. The show\n"
           "                       is drawn at its 4:3 area (1440x1080 in 1920x1080) and\n"
           "                       centred on black\n"
           "  --render-size WxH    draw at this size instead and scale to the 4:3 area:\n"
           "                       800x600 gives the show's own picture scaled up, a larger\n"
           "                       size is filtered down (an even WxH up to 16384x16384)\n"
           "  --seconds S          stop after S seconds of show time (default: the whole show)\n"
           "  --from S             start the recording at show time S (default 0)\n"
           "  --jobs N             record in N processes, 1 to 64 (default: one for every\n"
           "                       5 cores, up to 4, each part 20 s of show at least)\n"
           "  --frames-at T1,T2..  write the frames at these show times as PNG instead of a\n"
           "                       video: frame_012.000.png is the first frame at or after 12 s\n"
           "  --png-dir DIR        where the PNG files go (default: the current directory)\n"
           "  --frame-timeout S    give up when one frame takes longer than S seconds: the\n"
           "                       device has stopped answering (default 60; the start-up\n"
           "                       before the first frame gets at least 60)\n"
           "  --direct-readback    read each frame back as it is presented, waiting for it,\n"
           "                       instead of a few frames later (slower; the same pictures)\n"
           "  --help               show this text\n"
           "\n"
           "Needs ffmpeg on the PATH. The soundtrack, 1.mp3 beside the show, is muxed in when\n"
           "it exists.\n";
}

}  // namespace capture
