/*
 * Turns the command line of show-capture into a CaptureOptions and words the messages about
 * picture and drawing sizes. Table ties the options to the fields they fill and to a Given that
 * notes which of them were typed; the option library runs its parsers, and ParseCaptureOptions
 * then checks the combinations that one option cannot judge alone. Parsing fills a local copy, so
 * the caller's options change only on success. A render width of 0 means that no drawing size was
 * asked for, and RenderSizeOf then derives one from the picture.
 */
#include "capture_options.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "d3d10/tools.h"
#include "ffmpeg_args.h"
#include "program/option_table.h"
#include "program/option_values.h"

namespace capture {
namespace {

constexpr int kMaxFps = 240;
constexpr int kMaxJobs = 64;
// A day at the highest rate is 86400 x 240 = 20,736,000 frames, about a hundredth of what a 32-bit
// int holds.
constexpr double kMaxSeconds = 24 * 3600;  // keeps frame numbers far from overflow

// ffmpeg refuses a raw picture unless 8 (W + 128) (H + 128) stays below 2^31
// (its image size check): 16254x16254 at most, or 16384x16128.
constexpr int64_t kFfmpegPaddedPixels = INT32_MAX / 8;

// 16254x16254 pads to 16382 squared, 268,369,924, which is within the limit of 268,435,455;
// 16256x16256 pads to 16384 squared, one above it. The sides are widened to 64 bits before the
// multiplication, because the product of two large ints could overflow.
bool FfmpegTakes(int width, int height) {
    return (int64_t{width} + 128) * (int64_t{height} + 128) <= kFfmpegPaddedPixels;
}

// The usual upload sizes by name; any other even size by its numbers.
struct NamedSize {
    const char* name;
    int width;
    int height;
};
// ParseSize returns these without its range check, so an entry must itself have even sides within
// kMinWidth x kMinHeight to kMaxWidth x kMaxHeight. 2160p sits exactly on the upper limit.
constexpr NamedSize kNamedSizes[] = {
    {"720p", 1280, 720}, {"1080p", 1920, 1080}, {"1440p", 2560, 1440}, {"2160p", 3840, 2160}};

const char* const kVideoExtensions[] = {".mp4", ".m4v", ".mov", ".mkv"};

// "WxH" with even sides, read as the platform reads SHOW_RENDER_SIZE.
bool ParseEvenWxH(const std::string& text, int* width, int* height) {
    const d3d10gl::RenderSizeText parsed = d3d10gl::ParseRenderSize(text);
    // Being valid is not enough: a text read as native is refused too. The outputs are left as
    // they were on failure.
    if (!parsed.valid || parsed.native) return false;
    *width = parsed.size.width;
    *height = parsed.size.height;
    return true;
}

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Names are compared exactly, so "1080P" is not a name and goes on to be read as WxH.
bool ParseSize(const std::string& text, int* width, int* height) {
    for (const NamedSize& named : kNamedSizes) {
        if (text == named.name) {
            *width = named.width;
            *height = named.height;
            return true;
        }
    }
    // Read into locals first: 200x200 parses as an even size but fails the range check, and must
    // not reach the caller's fields.
    int w = 0, h = 0;
    if (!ParseEvenWxH(text, &w, &h) || w < kMinWidth || h < kMinHeight || w > kMaxWidth || h > kMaxHeight) return false;
    *width = w;
    *height = h;
    return true;
}

std::string RenderRange(int maxSide) { return "an even WxH from 2x2 to " + SizeText(maxSide, maxSide); }

bool HasVideoExtension(const std::string& path) {
    std::string lower = path;
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold in a path that is not ASCII.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* ext : kVideoExtensions) {
        std::string e = ext;
        // The path must be longer than the extension, so ".mp4" alone is refused. "Show.MP4"
        // passes, and since only the copy is lowered, the output keeps its typed case.
        if (lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

// A show time in seconds, from 0 (when `zero` is allowed) to a day.
bool ParseSeconds(const std::string& text, bool zero, double* seconds) {
    double value = 0;
    // Both ends of the range are accepted, and 0 is then ruled out separately for options where it
    // makes no sense. The output is written only on success.
    if (!platform::ParseNumber(text, 0, kMaxSeconds, &value) || (!zero && value == 0)) return false;
    *seconds = value;
    return true;
}

// What the cross checks need to know beside the values.
struct Given {
    // Values alone cannot tell: "--output show.mp4" and "--png-dir ." leave the same fields as not
    // giving the option at all.
    bool output = false, seconds = false, pngDir = false;
};

// The parsers keep the two pointers, so both objects must outlive the returned table. A parser
// returns an empty string to accept its value, else the reason for refusing it.
platform::OptionTable Table(CaptureOptions* o, Given* given) {
    platform::OptionTable table;
    table.program = "show-capture";
    table.synopsis = "[OPTION]...";
    table.about =
        "Records the show to a video file without a display, at exact show times:\n"
        "frame k of the recording shows the show at k / fps seconds.\n";
    table.footer =
        "Needs ffmpeg on the PATH. The show's files are found as the show finds them: in\n"
        "the current folder, then beside the program, then in ../share/show. The\n"
        "soundtrack, 1.mp3, is muxed in when it is a sound ffmpeg can decode.\n";
    table.options = {
        {"--output", "FILE", "video to write (.mp4, .m4v, .mov or .mkv; default show.mp4)",
         [o, given](const std::string& v) {
             if (!HasVideoExtension(v)) return "must end in .mp4, .m4v, .mov or .mkv";
             o->output = v;
             given->output = true;
             return "";
         }},
        {"--fps", "N", "frames per second of show time, 1 to 240 (default 60)",
         [o](const std::string& v) {
             return platform::ParseWhole(v, 1, kMaxFps, &o->fps) ? "" : "is not a whole number from 1 to 240";
         }},
        {"--size", "WxH",
         "size of the picture: an even WxH from 320x240 to 3840x2160\n"
         "(default 800x600), or 720p, 1080p, 1440p, 2160p. The show\n"
         "is drawn at its 4:3 area (1440x1080 in 1920x1080) and\n"
         "centred on black",
         [o](const std::string& v) -> std::string {
             // The lambda names its return type because one branch gives a literal and the other a
             // std::string, which could not be deduced as one type.
             if (ParseSize(v, &o->width, &o->height)) return "";
             return "is not an even WxH from " + SizeText(kMinWidth, kMinHeight) + " to " +
                    SizeText(kMaxWidth, kMaxHeight) + ", nor 720p, 1080p, 1440p or 2160p";
         }},
        {"--render-size", "WxH",
         "draw at this size instead and scale to the 4:3 area:\n"
         "800x600 gives the show's own picture scaled up, a larger\n"
         "size is filtered down (an even WxH up to 16254x16254,\n"
         "or 16384x16128: what ffmpeg takes)",
         [o](const std::string& v) -> std::string {
             if (!ParseEvenWxH(v, &o->renderWidth, &o->renderHeight))
                 return "is not " + RenderRange(d3d10gl::kLargestRenderSide);
             // The fields are already filled when this check fails. That does no harm, since
             // ParseCaptureOptions drops its local copy on any error.
             if (!FfmpegTakes(o->renderWidth, o->renderHeight))
                 return "is more than ffmpeg takes: (W + 128) x (H + 128) must be at most " +
                        std::to_string(kFfmpegPaddedPixels) + ", as in 16254x16254 or 16384x16128";
             return "";
         }},
        {"--seconds", "S", "record S seconds of show time from --from's (default: to the end)",
         [o, given](const std::string& v) {
             // Zero is refused because a stored 0 means recording until the show ends.
             if (!ParseSeconds(v, false, &o->seconds)) return "is not a show time in seconds above 0";
             given->seconds = true;
             return "";
         }},
        {"--from", "S", "start the recording at show time S (default 0)",
         [o](const std::string& v) {
             return ParseSeconds(v, true, &o->fromSeconds) ? "" : "is not a show time in seconds (0 to 86400)";
         }},
        {"--jobs", "N",
         "record in N processes, 1 to 64 (default: one for every 5\n"
         "cores, up to 4, each part 20 s of show at least)",
         [o](const std::string& v) {
             // The default of 0 stands for an automatic choice and cannot be typed, as the range
             // starts at 1.
             return platform::ParseWhole(v, 1, kMaxJobs, &o->jobs) ? "" : "is not a whole number from 1 to 64";
         }},
        {"--frames-at", "T1,T2,...",
         "write the frames at these show times as PNG instead of a\n"
         "video: frame_012.000.png is the first frame at or after 12 s",
         [o](const std::string& v) {
             return platform::ParseTimeList(
                 v, [](const std::string& item, double* t) { return ParseSeconds(item, true, t); },
                 "a show time in seconds (0 to 86400)", &o->framesAt);
         }},
        {"--png-dir", "DIR", "where the PNG files go (default: the current directory)",
         [o, given](const std::string& v) {
             o->pngDir = v;
             given->pngDir = true;
             return "";
         }},
        {"--frame-timeout", "S",
         "give up when one frame takes longer than S seconds: the\n"
         "device has stopped answering (default 60; the start-up\n"
         "before the first frame gets at least 60)",
         [o](const std::string& v) {
             return ParseSeconds(v, false, &o->frameTimeout) ? "" : "is not a time in seconds above 0";
         }},
        platform::Flag("--direct-readback",
                       "read each frame back as it is presented, waiting for it,\n"
                       "instead of a few frames later (slower; the same pictures)",
                       &o->directReadBack),
        platform::Flag("-h,--help", "print this and exit", &o->help),
        platform::Flag("--version", "print the version and exit", &o->version),
    };
    return table;
}

}  // namespace

bool ParseCaptureOptions(const std::vector<std::string>& args, CaptureOptions* options, std::string* error) {
    CaptureOptions parsed;
    Given given;
    std::vector<std::string> noWarnings;
    if (!platform::ParseOptions(Table(&parsed, &given), args, nullptr, &noWarnings, error)) return false;
    // Help and version skip the cross checks, so that "--help --png-dir x" still prints the help.
    if (!parsed.help && !parsed.version) {
        if (parsed.WritesPngs() && given.output) {
            *error = "--frames-at writes pictures, not a video: --output does not apply";
            return false;
        }
        if (parsed.WritesPngs() && given.seconds) {
            *error = "--frames-at stops after its last time: --seconds does not apply";
            return false;
        }
        // No flag is needed for --frames-at itself: a list with at least one time is what makes
        // WritesPngs true.
        if (!parsed.WritesPngs() && given.pngDir) {
            *error = "--png-dir needs --frames-at";
            return false;
        }
    }
    *options = parsed;
    return true;
}

void RenderSizeOf(const CaptureOptions& options, int* width, int* height) {
    // ParseEvenWxH sets width and height together, so testing the width is enough to know that
    // both are there.
    if (options.renderWidth > 0) {
        *width = options.renderWidth;
        *height = options.renderHeight;
        return;
    }
    const d3d10gl::PixelRect area = ShowArea(options.width, options.height);
    *width = area.width;
    *height = area.height;
}

// Only words the message; whether the drawing exceeds the limit is for the caller to find out
// first.
std::string RenderSizeAboveLimit(const CaptureOptions& options, int glLimit) {
    int width = 0, height = 0;
    RenderSizeOf(options, &width, &height);
    // The lower of the two limits is quoted, so that the message never offers a --render-size the
    // option itself would refuse.
    const int side = std::min(glLimit, d3d10gl::kLargestRenderSide);
    if (options.renderWidth > 0) {
        return "--render-size: '" + SizeText(width, height) + "' is above what this GL draws: " + RenderRange(side);
    }
    // Names both sizes, as the user typed only the first. With --size 1920x1080 and a limit of
    // 1024 it says that 1920x1080 needs a drawing of 1440x1080, above 1024x1024.
    return "--size: '" + SizeText(options.width, options.height) + "' needs a drawing of " + SizeText(width, height) +
           ", above what this GL draws (" + SizeText(side, side) + "): choose a smaller size";
}

std::string UsageText() {
    // Table needs objects to point at even when just the help text is wanted.
    CaptureOptions unused;
    Given alsoUnused;
    return platform::UsageOf(Table(&unused, &alsoUnused));
}

std::string VersionText() { return platform::VersionLine("show-capture"); }

}  // namespace capture
