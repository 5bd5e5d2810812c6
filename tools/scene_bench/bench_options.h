// Command line of show-bench-scenes.
#pragma once

#include <string>
#include <vector>

namespace scene_bench {

struct BenchOptions {
    std::vector<double> times{12, 60, 100};  // show seconds, one window each
    int frames = 120;                        // timed frames per window
    int fps = 60;                            // of the stepped clock
    std::string picturesDir;                 // sample frames as PPM files, when given
    int renderWidth = 800;                   // the size both sides draw at
    int renderHeight = 600;
    bool help = false;
    std::string measureShow;  // set by the bench for its children: the figures file to write
};

bool ParseBenchOptions(const std::vector<std::string>& args, BenchOptions* options, std::string* error);
std::string BenchUsage();

}  // namespace scene_bench
