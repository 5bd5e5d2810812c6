#include "win32/message_box_child.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace platform {
namespace {

// The pid of the process showing a box, 0 when none is up. Read in the
// forked child, where only async-signal-safe calls are allowed.
std::atomic<pid_t> boxOwner{0};

void InForkedChild() {
    const pid_t owner = boxOwner.load();
    if (owner == 0) return;
    boxOwner.store(0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The owner may have died between the fork and the line above.
    if (getppid() != owner) _exit(1);
}

}  // namespace

BoxChildDiesWithShow::BoxChildDiesWithShow() {
    static std::once_flag registered;
    std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, InForkedChild); });
    boxOwner.store(getpid());
}

BoxChildDiesWithShow::~BoxChildDiesWithShow() { boxOwner.store(0); }

}  // namespace platform
