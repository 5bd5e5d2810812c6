// The capture's watchdog on its own, with limits far below a real frame's:
// it must fire when frames stop coming, say which frame, and never after Stop.
#include "frame_watchdog.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using capture::FrameWatchdog;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct StallCase {
    const char* name;
    int64_t framesBeforeStall;
    double limit, firstLimit;
    const char* frameNamed;
    const char* limitNamed;
};

TEST(FrameWatchdogTest, FiresOnceFramesStop) {
    // The first frame has its own limit, since it follows the start-up; the
    // limit not under test is an hour, so a slow test machine cannot trip it.
    const StallCase cases[] = {
        {"start-up never ends", 0, 3600, 0.05, "frame 0 ", "0.05 s"},
        {"stops after three frames", 3, 0.01, 3600, "frame 3 ", "0.01 s"},
    };
    for (const StallCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::promise<std::string> fired;
        int calls = 0;
        FrameWatchdog watchdog(c.limit, c.firstLimit, [&](const std::string& reason) {
            if (++calls == 1) fired.set_value(reason);
        });
        if (c.framesBeforeStall > 0) watchdog.FrameDone(c.framesBeforeStall);
        // Waits as long as it takes: a watchdog that never fires hangs the test.
        const std::string reason = fired.get_future().get();
        watchdog.Stop();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(Contains(reason, c.frameNamed)) << reason;
        EXPECT_TRUE(Contains(reason, c.limitNamed)) << reason;
        EXPECT_TRUE(Contains(reason, "stopped answering")) << reason;
    }
}

TEST(FrameWatchdogTest, StopEndsTheWatchWithoutFiring) {
    // An hour's limit: Stop must wake the watch, not wait it out.
    bool fired = false;
    {
        FrameWatchdog watchdog(3600, 3600, [&](const std::string&) { fired = true; });
        watchdog.FrameDone(1);
        watchdog.Stop();
        watchdog.FrameDone(2);  // after Stop: ignored
    }
    EXPECT_FALSE(fired);
}

}  // namespace
