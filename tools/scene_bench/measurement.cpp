/*
 * Places the timed windows on the show's clock, carries the figures of a run through a binary
 * file, and reduces them to medians, ratios and picture differences. WriteRunFigures and
 * ReadRunFigures are mirror images built on Writer and Reader, so a change to the fields or their
 * order must be made on both sides. Values are stored as raw memory, which ties a file to programs
 * with the same type layout. The reader checks counts, vertex ranges and picture sizes before it
 * hands anything over.
 */
#include "measurement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>

namespace scene_bench {
namespace {

constexpr uint32_t kMagic = 0x53424e31;   // "SBN1"
// Counts items, not bytes; Reader refuses a larger count before any vector is resized to it.
constexpr uint64_t kMaxItems = 1u << 28;  // far above any frame's content

struct Scene {
    double from, to;
    const char* name;
};
constexpr Scene kScenes[] = {{0, 40, "first"}, {40, 80, "second"}, {80, 120, "finale"}};

// Both ends are exclusive: 39.9 is in the first scene, while exactly 40 is in none and gives null.
const Scene* SceneAt(double t) {
    for (const Scene& s : kScenes) {
        if (s.from < t && t < s.to) return &s;
    }
    return nullptr;
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Once a write fails, ok_ stays false and the later writes are skipped, so callers need to test Ok
// only once at the end.
class Writer {
public:
    explicit Writer(FILE* f) : f_(f) {}
    template <class T>
    void Value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        ok_ = ok_ && std::fwrite(&v, sizeof v, 1, f_) == 1;
    }
    template <class T>
    void Items(const std::vector<T>& v) {
        Value<uint64_t>(v.size());
        ok_ = ok_ && (v.empty() || std::fwrite(v.data(), sizeof(T), v.size(), f_) == v.size());
    }
    void Text(const std::string& s) {
        Value<uint64_t>(s.size());
        ok_ = ok_ && (s.empty() || std::fwrite(s.data(), 1, s.size(), f_) == s.size());
    }
    bool Ok() const { return ok_; }

private:
    FILE* f_;
    bool ok_ = true;
};

// Mirrors Writer. After a failure each Value is zero and each Count is 0, so reading code can run
// on without checks and ask Ok afterwards.
class Reader {
public:
    explicit Reader(FILE* f) : f_(f) {}
    template <class T>
    T Value() {
        T v{};
        ok_ = ok_ && std::fread(&v, sizeof v, 1, f_) == 1;
        return v;
    }
    uint64_t Count() {
        uint64_t n = Value<uint64_t>();
        if (n > kMaxItems) ok_ = false;
        return ok_ ? n : 0;
    }
    template <class T>
    void Items(std::vector<T>* v) {
        v->resize(Count());
        ok_ = ok_ && (v->empty() || std::fread(v->data(), sizeof(T), v->size(), f_) == v->size());
    }
    void Text(std::string* s) {
        s->resize(Count());
        ok_ = ok_ && (s->empty() || std::fread(s->data(), 1, s->size(), f_) == s->size());
    }
    bool Ok() const { return ok_; }

private:
    FILE* f_;
    bool ok_ = true;
};

}  // namespace

// Builds one window per time. On failure `windows` may still hold the ones made before the bad
// time, so it must not be used.
bool MakeWindows(const std::vector<double>& times, int frames, int fps, std::vector<FrameWindow>* windows,
                 std::string* error) {
    windows->clear();
    if (frames < 1 || fps < 1) {
        *error = "a window needs at least one frame";
        return false;
    }
    for (double t : times) {
        const Scene* scene = SceneAt(t);
        FrameWindow w;
        w.showTime = t;
        w.frames = frames;
        // Centres the window on the show time: 12 s at 60 fps with 120 frames gives 720 - 60 =
        // 660, so frames 660 to 779 are timed.
        w.firstFrame = std::llround(t * fps) - frames / 2;
        char where[64];
        std::snprintf(where, sizeof where, "%g s", t);
        // The warm frame and the sample frame must show the same scene too.
        const double warmTime = static_cast<double>(w.WarmFrame()) / fps;
        const double sampleTime = static_cast<double>(w.SampleFrame()) / fps;
        // The null test stands first because the later ones read `scene`.
        if (scene == nullptr || w.WarmFrame() < 1 || !(scene->from < warmTime) || !(sampleTime < scene->to)) {
            *error = std::string("the window of ") + std::to_string(frames) + " frames around " + where +
                     " does not lie inside one scene (0-40, 40-80, 80-120 s)";
            return false;
        }
        // Times must come in ascending order: with 60 before 12, the second window starts before
        // the first one ends and is refused here too.
        if (!windows->empty() && windows->back().SampleFrame() >= w.WarmFrame()) {
            *error = std::string("the window around ") + where + " overlaps the one before it";
            return false;
        }
        windows->push_back(w);
    }
    return true;
}

const char* SceneName(double showTime) {
    const Scene* scene = SceneAt(showTime);
    return scene ? scene->name : "none";
}

// Takes a copy, so the caller's order survives the sort. An even count gives the mean of the
// middle two: 4, 1, 3, 2 gives 2.5. An empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

namespace {

void WriteWindow(Writer& w, const WindowFigures& fig) {
    w.Value(fig.showTime);
    w.Items(fig.frameMs);
    w.Value(fig.glCalls);
    w.Value(fig.draws);
    w.Value(fig.stateChanges);
    w.Value(fig.bufferUploads);
    w.Value(fig.fragments);
    w.Value(fig.width);
    w.Value(fig.height);
    w.Items(fig.picture);
    w.Items(fig.content.vertices);
    w.Value<uint64_t>(fig.content.batches.size());
    for (const Batch& b : fig.content.batches) {
        w.Text(b.texture);
        w.Value(b.wvp);
        w.Value(b.blended);
        w.Value(b.factor);
        w.Value(b.closed);
        w.Value(b.firstVertex);
        w.Value(b.vertexCount);
    }
}

bool ReadWindow(Reader& r, WindowFigures* fig) {
    fig->showTime = r.Value<double>();
    r.Items(&fig->frameMs);
    fig->glCalls = r.Value<double>();
    fig->draws = r.Value<double>();
    fig->stateChanges = r.Value<double>();
    fig->bufferUploads = r.Value<double>();
    fig->fragments = r.Value<uint64_t>();
    fig->width = r.Value<int>();
    fig->height = r.Value<int>();
    r.Items(&fig->picture);
    r.Items(&fig->content.vertices);
    fig->content.batches.resize(r.Count());
    bool ok = true;
    for (Batch& b : fig->content.batches) {
        r.Text(&b.texture);
        // WriteWindow stores the matrix in one piece; reading it float by float consumes the same
        // bytes.
        for (float& v : b.wvp) v = r.Value<float>();
        b.blended = r.Value<bool>();
        for (float& v : b.factor) v = r.Value<float>();
        b.closed = r.Value<bool>();
        b.firstVertex = r.Value<uint32_t>();
        b.vertexCount = r.Value<uint32_t>();
        // A vertex takes five entries, so 30 entries hold 6 vertices, and a batch of 3 starting at
        // 4 is refused. The sum is made in 64 bits because in 32 it could wrap round and pass.
        if (uint64_t{b.firstVertex} + b.vertexCount > fig->content.vertices.size() / 5) ok = false;
    }
    // Negative sizes count as zero, which then demands an empty picture. At 800 x 600 the picture
    // needs 1,920,000 entries, four a pixel.
    const uint64_t pixels = static_cast<uint64_t>(std::max(fig->width, 0)) * std::max(fig->height, 0);
    return ok && r.Ok() && fig->picture.size() == 4 * pixels;
}

}  // namespace

// Divides pair by pair before taking the median: 2, 9, 4 over 1, 3, 4 gives 2, 3, 1 and so 2,
// whereas the medians' own ratio would be 1.33. Unpaired values and pairs whose divisor is not
// positive are left out; with none left the result is 0.
double MedianRatio(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ratios;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (b[i] > 0) ratios.push_back(a[i] / b[i]);
    }
    return Median(ratios);
}

bool WriteRunFigures(const std::string& path, const RunFigures& figures, std::string* error) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        *error = "cannot write " + path;
        return false;
    }
    Writer w(f.get());
    w.Value(kMagic);
    w.Text(figures.renderer);
    w.Value(figures.blitFragments);
    for (const std::vector<WindowFigures>* list : {&figures.windows, &figures.reference}) {
        w.Value<uint64_t>(list->size());
        for (const WindowFigures& fig : *list) WriteWindow(w, fig);
    }
    // Buffered bytes can still fail to reach the disk, and FileCloser ignores what fclose returns,
    // so the flush is where that failure is noticed.
    if (!w.Ok() || std::fflush(f.get()) != 0) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadRunFigures(const std::string& path, RunFigures* figures, std::string* error) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        *error = "cannot read " + path;
        return false;
    }
    Reader r(f.get());
    // Everything is read into a local, so `figures` changes only when the whole file has been
    // accepted.
    RunFigures read;
    // The magic is tested first, so the counts in a file of another kind are never used.
    bool ok = r.Value<uint32_t>() == kMagic;
    if (ok) {
        r.Text(&read.renderer);
        read.blitFragments = r.Value<uint64_t>();
    }
    for (std::vector<WindowFigures>* list : {&read.windows, &read.reference}) {
        if (!ok || !r.Ok()) break;
        list->resize(r.Count());
        for (WindowFigures& fig : *list) {
            ok = ok && ReadWindow(r, &fig);
            if (!ok) break;
        }
    }
    // Nothing may follow the last window.
    if (!ok || !r.Ok() || std::fgetc(f.get()) != EOF) {
        *error = path + " is not a complete figures file of this bench";
        return false;
    }
    *figures = std::move(read);
    return true;
}

// Compares colour only, leaving alpha out. The mean is per channel on the 0 to 255 scale, and a
// pixel is lit when any channel exceeds 8. For two pixels, with one red value of 10 against black,
// the mean is 10 / 6 = 1.67 and the lit shares are 0.5 and 0.
bool ComparePictures(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int height,
                     PictureDifference* difference) {
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The sizes must match before the loop indexes both pictures; on false `difference` is left
    // untouched.
    if (width <= 0 || height <= 0 || a.size() != 4 * pixels || b.size() != 4 * pixels) return false;
    uint64_t sum = 0, litA = 0, litB = 0;
    for (size_t p = 0; p < pixels; ++p) {
        bool lightA = false, lightB = false;
        for (size_t c = 0; c < 3; ++c) {
            const int va = a[4 * p + c], vb = b[4 * p + c];
            sum += static_cast<uint64_t>(std::abs(va - vb));
            lightA = lightA || va > 8;
            lightB = lightB || vb > 8;
        }
        litA += lightA;
        litB += lightB;
    }
    difference->meanAbsolute = static_cast<double>(sum) / (3.0 * static_cast<double>(pixels));
    difference->litShareA = static_cast<double>(litA) / static_cast<double>(pixels);
    difference->litShareB = static_cast<double>(litB) / static_cast<double>(pixels);
    return true;
}

}  // namespace scene_bench
