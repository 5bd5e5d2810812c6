#include "ffmpeg_args.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace capture {
namespace {

int RoundToEven(double value) {
    return 2 * static_cast<int>(std::lround(value / 2));
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::vector<std::string> RawInputArgs(int width, int height) {
    return {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostats", "-y",
            "-f", "rawvideo", "-pix_fmt", "rgba", "-video_size", SizeText(width, height)};
}

// Scale and centre on black; empty when the picture already has the frame's size.
std::string FitFilter(int width, int height, int frameWidth, int frameHeight) {
    if (width == frameWidth && height == frameHeight) return "";
    PictureFit fit = FitInside(width, height, frameWidth, frameHeight);
    return "scale=" + std::to_string(fit.width) + ":" + std::to_string(fit.height) + ":flags=lanczos," +
           "pad=" + std::to_string(frameWidth) + ":" + std::to_string(frameHeight) + ":" +
           std::to_string(fit.x) + ":" + std::to_string(fit.y) + ":black,setsar=1";
}

bool IsMp4Family(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".mp4" || ext == ".m4v" || ext == ".mov";
}

}  // namespace

PictureFit FitInside(int width, int height, int frameWidth, int frameHeight) {
    PictureFit fit{};
    if (static_cast<long long>(width) * frameHeight <= static_cast<long long>(frameWidth) * height) {
        fit.height = frameHeight;
        fit.width = RoundToEven(static_cast<double>(width) * frameHeight / height);
    } else {
        fit.width = frameWidth;
        fit.height = RoundToEven(static_cast<double>(height) * frameWidth / width);
    }
    fit.x = (frameWidth - fit.width) / 4 * 2;
    fit.y = (frameHeight - fit.height) / 4 * 2;
    return fit;
}

std::vector<std::string> VideoEncoderArgs(const VideoJob& job) {
    std::vector<std::string> args = RawInputArgs(job.width, job.height);
    args.insert(args.end(), {"-framerate", std::to_string(job.fps), "-i", "pipe:0"});
    const bool audio = !job.audioPath.empty();
    if (audio) args.insert(args.end(), {"-i", job.audioPath});
    args.insert(args.end(), {"-map", "0:v:0"});
    if (audio) args.insert(args.end(), {"-map", "1:a:0"});

    // Convert to YUV in the scaler with the BT.709 matrix the file is tagged with,
    // so players do not guess a different one for HD sizes.
    std::string filter = "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p";
    if (std::string fit = FitFilter(job.width, job.height, job.outputWidth, job.outputHeight); !fit.empty()) {
        filter = fit + "," + filter;
    }
    // veryfast at CRF 13 matches medium at CRF 18 (SSIM 0.99814 against 0.99815 on
    // the show's first 10 s) with about half the encoder's CPU, which the renderer
    // shares; the file is about 1.5 times larger.
    args.insert(args.end(), {"-vf", filter, "-c:v", "libx264", "-preset", "veryfast", "-crf", "13",
                             "-pix_fmt", "yuv420p", "-colorspace", "bt709", "-color_primaries", "bt709",
                             "-color_trc", "bt709", "-color_range", "tv"});
    if (audio) {
        // Silence after the music if it is shorter; -shortest then ends both at the last frame.
        args.insert(args.end(), {"-c:a", "aac", "-b:a", "192k", "-af", "apad", "-shortest"});
    }
    if (IsMp4Family(job.outputPath)) {  // index first, so playback can start while downloading
        args.insert(args.end(), {"-movflags", "+faststart"});
    }
    args.push_back(job.outputPath);
    return args;
}

std::vector<std::string> PngEncoderArgs(const PictureJob& job) {
    std::vector<std::string> args = RawInputArgs(job.width, job.height);
    args.insert(args.end(), {"-i", "pipe:0", "-frames:v", "1"});
    if (std::string fit = FitFilter(job.width, job.height, job.outputWidth, job.outputHeight); !fit.empty()) {
        args.insert(args.end(), {"-vf", fit});
    }
    // The back buffer's alpha is not part of the picture on screen. -update 1 takes
    // the path literally (no %d pattern).
    args.insert(args.end(), {"-pix_fmt", "rgb24", "-c:v", "png", "-f", "image2", "-update", "1", job.outputPath});
    return args;
}

}  // namespace capture
