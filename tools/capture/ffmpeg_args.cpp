#include "ffmpeg_args.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "d3d10/tools.h"

namespace capture {
namespace {

constexpr int kShowWidth = 800, kShowHeight = 600;

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

std::vector<std::string> RawInputArgs(const char* pixelFormat, int width, int height) {
    return {"ffmpeg", "-hide_banner", "-loglevel", "error",     "-nostats",    "-y",
            "-f",     "rawvideo",     "-pix_fmt",  pixelFormat, "-video_size", SizeText(width, height)};
}

// Scales a picture of another size into the show's area, and centres it on
// black; empty when the picture already fills the frame.
std::string AreaFilter(int width, int height, int frameWidth, int frameHeight) {
    const d3d10gl::PixelRect area = ShowArea(frameWidth, frameHeight);
    std::string filter;
    if (width != area.width || height != area.height) {
        filter = "scale=" + std::to_string(area.width) + ":" + std::to_string(area.height) + ":flags=lanczos";
    }
    if (area.width != frameWidth || area.height != frameHeight) {
        filter += std::string(filter.empty() ? "" : ",") + "pad=" + std::to_string(frameWidth) + ":" +
                  std::to_string(frameHeight) + ":" + std::to_string(area.x) + ":" + std::to_string(area.y) + ":black";
    }
    return filter.empty() ? filter : filter + ",setsar=1";
}

bool IsMp4Family(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".mp4" || ext == ".m4v" || ext == ".mov";
}

}  // namespace

d3d10gl::PixelRect ShowArea(int frameWidth, int frameHeight) {
    const d3d10gl::PixelRect fit = d3d10gl::FitInside(kShowWidth, kShowHeight, frameWidth, frameHeight);
    d3d10gl::PixelRect area{0, 0, fit.width / 2 * 2, fit.height / 2 * 2};
    area.x = (frameWidth - area.width) / 4 * 2;
    area.y = (frameHeight - area.height) / 4 * 2;
    return area;
}

VideoInput VideoInputOf(const VideoJob& job) {
    const d3d10gl::PixelRect area = ShowArea(job.outputWidth, job.outputHeight);
    if (job.width == area.width && job.height == area.height) {
        return {job.outputWidth, job.outputHeight, area.x, area.y, false};
    }
    return {job.width, job.height, 0, 0, true};
}

std::vector<std::string> VideoEncoderArgs(const VideoJob& job) {
    const VideoInput input = VideoInputOf(job);
    std::vector<std::string> args = RawInputArgs("yuv420p", input.width, input.height);
    args.insert(args.end(), {"-framerate", std::to_string(job.fps), "-i", "pipe:0"});
    const bool audio = !job.audioPath.empty();
    if (audio && job.audioFrom > 0) {
        char from[32];
        std::snprintf(from, sizeof from, "%.6f", job.audioFrom);
        args.insert(args.end(), {"-ss", from});
    }
    if (audio) args.insert(args.end(), {"-i", job.audioPath});
    args.insert(args.end(), {"-map", "0:v:0"});
    if (audio) args.insert(args.end(), {"-map", "1:a:0"});

    if (input.scaled) {
        args.insert(args.end(), {"-vf", AreaFilter(job.width, job.height, job.outputWidth, job.outputHeight)});
    }
    // A keyframe every 2 s, as upload sites ask, and none elsewhere: a cut in the
    // show falls on one anyway (its scenes change at multiples of 40 s).
    const std::string keyframes = std::to_string(2 * job.fps);
    // ultrafast at CRF 15 gives one SSIM at every size, above what medium at CRF
    // 18 gives, with the least CPU taken from the drawing (see the README); the
    // file is about twice as large as superfast's at the same SSIM.
    // x264's own choice, one and a half threads a core, spreads its work over
    // every core at once, and each such thread delays llvmpipe's, which draw a
    // frame together and wait for the slowest. Two keep pace with the drawing up
    // to 1080p, four above (a tenth to a sixth less capture time, measured side
    // by side at 800x600, 1080p and 2160p).
    const int64_t pixels = static_cast<int64_t>(job.outputWidth) * job.outputHeight;
    const std::string threads = pixels > int64_t{1920} * 1080 ? "4" : "2";
    args.insert(
        args.end(),
        {"-c:v",     "libx264",      "-threads",    threads,       "-preset",          "ultrafast",     "-crf",
         "15",       "-g",           keyframes,     "-keyint_min", keyframes,          "-sc_threshold", "0",
         "-pix_fmt", "yuv420p",      "-colorspace", "bt709",       "-color_primaries", "bt709",         "-color_trc",
         "bt709",    "-color_range", "tv"});
    if (audio) {
        // Silence after the music if it is shorter; -shortest then ends both at the last frame.
        args.insert(args.end(), {"-c:a", "aac", "-ar", "48000", "-b:a", "192k", "-af", "apad", "-shortest"});
    }
    if (IsMp4Family(job.outputPath)) {  // index first, so playback can start while downloading
        args.insert(args.end(), {"-movflags", "+faststart"});
    }
    args.push_back(job.outputPath);
    return args;
}

std::vector<std::string> PngEncoderArgs(const PictureJob& job) {
    std::vector<std::string> args = RawInputArgs("rgba", job.width, job.height);
    args.insert(args.end(), {"-i", "pipe:0", "-frames:v", "1"});
    if (std::string fit = AreaFilter(job.width, job.height, job.outputWidth, job.outputHeight); !fit.empty()) {
        args.insert(args.end(), {"-vf", fit});
    }
    // The back buffer's alpha is not part of the picture on screen.
    args.insert(args.end(), {"-pix_fmt", "rgb24", "-c:v", "png", "-f", "image2pipe", "pipe:1"});
    return args;
}

std::vector<std::string> SoundtrackProbeArgs(const std::string& audioPath) {
    return {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostats", "-nostdin", "-i",  audioPath,
            "-map",   "0:a:0",        "-t",        "1",     "-c:a",     "aac",      "-ar", "48000",
            "-b:a",   "192k",         "-af",       "apad",  "-f",       "null",     "-"};
}

}  // namespace capture
