// A recording in parts (--jobs N): the show's frames split at keyframes into
// N runs of show-capture, each in a process of its own with its share of the
// cores, each part's video joined to the next without re-encoding, and the
// music muxed in once over the whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "capture_options.h"

namespace capture {

// Frames [first, first + count) of the show.
struct PartRange {
    int64_t first;
    int64_t count;
};

// [first, end) cut into at most `jobs` parts of whole keyframe intervals
// (counted from `first`, where the video's first keyframe is), as even as
// that allows; the last part takes what is left.
std::vector<PartRange> SplitIntoParts(int64_t first, int64_t end, int jobs, int64_t keyframeInterval);

// The command line of the run that records `part` into `output`. `untilEnd`:
// it runs until the show ends itself.
std::vector<std::string> PartArgs(const CaptureOptions& options, const PartRange& part, bool untilEnd,
                                  const std::string& output);

// ffmpeg's command line for the join: the parts' video as it is, listed in
// `listPath` (the concat demuxer's file), and the music from `audioFrom` s
// (none when `audioPath` is empty), cut to the video's `seconds`.
std::vector<std::string> JoinArgs(const std::string& listPath, const std::string& audioPath, double audioFrom,
                                  double seconds, const std::string& output);

// The concat demuxer's list of `parts`, quoted as it reads them.
std::string ConcatList(const std::vector<std::string>& parts);

// How many parts a recording of `frames` takes without --jobs, on `cores` cores.
int AutomaticJobs(int cores, int64_t frames, int64_t keyframeInterval);

// llvmpipe's threads for each of `jobs` processes on `cores` cores.
int ThreadsPerPart(int cores, int jobs);

// Records the capture of `options` in `options.jobs` parts and joins them into `output`.
// Returns the exit code; says what failed on stderr. `exe` is this program.
int RecordInParts(const CaptureOptions& options, const std::string& exe, const std::string& ffmpeg,
                  const std::string& output, const std::string& audioPath, int64_t first, int64_t end,
                  bool endIsShowEnd);

}  // namespace capture
