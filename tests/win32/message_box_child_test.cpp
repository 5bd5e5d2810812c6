// A process forked while a box is up dies with the process that showed it.
// The test stands in for the show (a forked "show" that forks its "box" and
// is then signalled) and adopts the orphan to see how it ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "win32/message_box_child.h"

namespace {

enum class Guard { Up, None, Gone };

// Runs in the forked "show": forks a "box" that reports its pid once it runs
// and waits forever; the show waits to be signalled.
[[noreturn]] void RunShow(Guard guard, int signalNumber, int report) {
    signal(signalNumber, SIG_DFL);
    std::optional<platform::BoxChildDiesWithShow> tied;
    if (guard != Guard::None) tied.emplace();
    if (guard == Guard::Gone) tied.reset();
    const pid_t box = fork();
    if (box == 0) {
        const pid_t self = getpid();
        if (write(report, &self, sizeof self) != sizeof self) _exit(2);
        for (;;) pause();
    }
    close(report);
    for (;;) pause();
}

TEST(MessageBoxChild, TheBoxProcessEndsWithTheShowOnlyWhileTheBoxIsUp) {
    struct Case {
        const char* label;
        Guard guard;
        int signalNumber;
        bool boxKilled;
    };
    const Case cases[] = {
        {"box up, SIGTERM", Guard::Up, SIGTERM, true}, {"box up, SIGINT", Guard::Up, SIGINT, true},
        {"box up, SIGHUP", Guard::Up, SIGHUP, true},   {"box up, SIGKILL", Guard::Up, SIGKILL, true},
        {"no box", Guard::None, SIGTERM, false},       {"box closed before the fork", Guard::Gone, SIGTERM, false},
    };
    // Orphans come to this process, so their end can be read.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t show = fork();
        ASSERT_GE(show, 0);
        if (show == 0) {
            close(fds[0]);
            RunShow(c.guard, c.signalNumber, fds[1]);
        }
        close(fds[1]);
        pid_t box = -1;
        ASSERT_EQ(read(fds[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
        close(fds[0]);

        ASSERT_EQ(kill(show, c.signalNumber), 0);
        int status = 0;
        ASSERT_EQ(waitpid(show, &status, 0), show);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.signalNumber);

        // The kernel signals a dead parent's children before the parent can
        // be reaped, so a tied box is already on its way out here.
        if (c.boxKilled) {
            // Bounded only so that a box that lives on fails instead of hanging.
            pid_t ended = 0;
            for (int i = 0; i < 1000 && ended == 0; ++i) {
                ended = waitpid(box, &status, WNOHANG);
                if (ended == 0) usleep(10000);
            }
            if (ended == 0) {
                kill(box, SIGKILL);
                waitpid(box, &status, 0);
                ADD_FAILURE() << "the box process outlived the show";
                continue;
            }
            ASSERT_EQ(ended, box);
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
        } else {
            EXPECT_EQ(waitpid(box, &status, WNOHANG), 0) << "the box process should still run";
            kill(box, SIGKILL);
            waitpid(box, &status, 0);
        }
    }
}

}  // namespace
