// The built show-startup-trace, on Mesa without a display: every stage is
// timed, and the stages the show really goes through took some time, which
// they only do when the linker's wrappers are in place.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace {

struct TraceRun {
    int exitCode = -1;
    std::string out;
};

TraceRun Trace(const std::string& args) {
    const std::string command = std::string(SHOW_BIN_DIR) + "/show-startup-trace " + args + " 2>&1";
    TraceRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Stage name -> median, from the rows "  name   median min max".
std::map<std::string, double> Medians(const std::string& out) {
    std::map<std::string, double> medians;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("  ", 0) != 0) continue;
        std::istringstream row(line);
        std::string word, name;
        std::vector<double> numbers;
        while (row >> word) {
            try {
                size_t used = 0;
                double value = std::stod(word, &used);
                if (used == word.size()) {
                    numbers.push_back(value);
                    continue;
                }
            } catch (...) {}
            name += (name.empty() ? "" : " ") + word;
        }
        if (numbers.size() == 3) medians[name] = numbers[0];
    }
    return medians;
}

TEST(StartupTraceTest, EveryStageIsTimedAndTheShowsStagesTakeTime) {
    const TraceRun run = Trace("--runs 2");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::map<std::string, double> medians = Medians(run.out);
    struct Row {
        const char* stage;
        bool spends;  // the show goes through it on every start
    } rows[] = {
        {"exec to main", true},
        {"SDL video and audio init", true},
        {"SDL GL window", true},
        {"GL context", true},
        {"device", true},
        {"effects", true},
        {"textures", true},
        {"music", true},
        {"scene objects", true},
        {"first frame", true},
        {"exec to first frame", true},
        {"window, other", false},
        {"views, cameras", false},
        {"SDL show fullscreen window", false},
    };
    double parts = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stage);
        auto found = medians.find(row.stage);
        ASSERT_NE(found, medians.end()) << run.out;
        EXPECT_GE(found->second, 0);
        if (row.spends) {
            EXPECT_GT(found->second, 0);
        }
        if (std::string(row.stage) != "exec to first frame") parts += found->second;
    }
    // With two runs a median is a mean, so the parts add up to the whole (each
    // printed to 0.1 ms).
    EXPECT_NEAR(parts, medians.at("exec to first frame"), 1.0) << run.out;
}

TEST(StartupTraceTest, BadRunCountGivesUsage) {
    for (const char* args : {"--runs 0", "--runs 101", "--runs", "--frames 3"}) {
        SCOPED_TRACE(args);
        const TraceRun run = Trace(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.out.find("usage: show-startup-trace"), std::string::npos) << run.out;
    }
}

}  // namespace
