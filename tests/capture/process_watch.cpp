/*
 * Finds a test's processes through /proc and mounts small tmpfs disks for it. Every lookup takes a
 * new snapshot with Processes and filters it, so an answer may be out of date as soon as it is
 * given. A zombie, state Z, counts as ended throughout. SmallDisk::Mount first moves the whole
 * process into a mount namespace of its own, which happens once and is not undone.
 */
#include "process_watch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace capture_test {

std::vector<ProcessInfo> Processes() {
    std::vector<ProcessInfo> all;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return all;
    while (dirent* entry = readdir(proc)) {
        // atoi gives 0 for names such as "self" or "meminfo", so entries that are not processes
        // drop out here.
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        // Plain reads: the process may be gone between the open and the read.
        const int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        // The name, state and parent stand at the start of the line, so it does no harm if the
        // rest is cut off.
        char text[512];
        const ssize_t got = read(fd, text, sizeof text - 1);
        close(fd);
        if (got <= 0) continue;
        const std::string stat(text, static_cast<size_t>(got));
        // A name may itself hold spaces and brackets, so it ends at the last bracket: "42 (a) b) S
        // 7" gives the name "a) b", state S and parent 7.
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;  // gone meanwhile
        ProcessInfo info{pid, 0, '?', stat.substr(open + 1, close - open - 1)};
        std::istringstream rest(stat.substr(close + 1));
        rest >> info.state >> info.parent;
        all.push_back(info);
    }
    closedir(proc);
    return all;
}

// The kernel cuts these names to 15 characters, so a longer name never matches. Returns 0 when
// there is no such child.
pid_t ChildNamed(pid_t parent, const std::string& name) {
    for (const ProcessInfo& p : Processes()) {
        if (p.parent == parent && p.name == name && p.state != 'Z') return p.pid;
    }
    return 0;
}

bool Ended(pid_t pid) {
    for (const ProcessInfo& p : Processes()) {
        if (p.pid == pid) return p.state == 'Z';
    }
    return true;
}

std::vector<std::string> LiveOrphans() {
    // Reaps every child that has ended, so a later waitpid for one of them elsewhere in this
    // process finds nothing. Orphaned grandchildren become children of this process only if it is
    // set as their subreaper.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {}
    std::vector<std::string> live;
    for (const ProcessInfo& p : Processes()) {
        if (p.parent == getpid() && p.state != 'Z') live.push_back(p.name + " " + std::to_string(p.pid));
    }
    return live;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

namespace {

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    // Flushing here brings a refused write to light before the result is read; a failed open shows
    // in the same state.
    return static_cast<bool>(out.flush());
}

bool EnterPrivateMounts(std::string* why) {
    // The outcome and its reason are kept, so later calls repeat the first answer instead of
    // entering another namespace.
    static int entered = -1;
    static std::string failure;
    if (entered < 0) {
        // Read before unshare: in a new user namespace the ids are unmapped until the maps below
        // are written.
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        entered = unshare(CLONE_NEWNS) == 0;
        // Without the privilege for a mount namespace, a user namespace grants it. The kernel
        // refuses this in a process with several threads, and an unprivileged process must deny
        // setgroups before it may write gid_map.
        if (!entered && unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
            // Root inside a namespace of this process's own.
            entered = WriteText("/proc/self/setgroups", "deny") &&
                      WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
                      WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        }
        // Mounts made here must not reach the rest of the system.
        if (entered) entered = mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        if (!entered) failure = std::string("no private mount namespace: ") + std::strerror(errno);
    }
    *why = failure;
    return entered == 1;
}

}  // namespace

bool SmallDisk::Mount(const std::string& dir, std::string* why, const char* size, bool readOnly) {
    if (!EnterPrivateMounts(why)) return false;
    const std::string options = std::string("size=") + size;
    const unsigned long flags = MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    if (mount("tmpfs", dir.c_str(), "tmpfs", flags, options.c_str()) != 0) {
        *why = std::string("mount -t tmpfs: ") + std::strerror(errno);
        return false;
    }
    // Set only after a successful mount, so the destructor leaves the directory alone when Mount
    // failed.
    dir_ = dir;
    return true;
}

SmallDisk::~SmallDisk() {
    // Detaching works even while files on the disk are still open; the kernel frees it after the
    // last use.
    if (!dir_.empty()) umount2(dir_.c_str(), MNT_DETACH);
}

std::vector<std::string> OrphansLeft() {
    std::vector<std::string> left = LiveOrphans();
    // Gives children that are just ending up to 200 * 10 ms, about 2 s, before they count as left.
    for (int i = 0; i < 200 && !left.empty(); ++i) {
        usleep(10 * 1000);
        left = LiveOrphans();
    }
    // Kills the remaining children so that they do not show up in the next check; the list
    // returned still names those seen in the last poll.
    for (const ProcessInfo& p : Processes()) {
        if (p.parent == getpid()) kill(p.pid, SIGKILL);
    }
    return left;
}

}  // namespace capture_test
