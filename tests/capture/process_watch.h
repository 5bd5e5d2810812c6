// What a capture leaves behind, seen from a test: the processes it started
// (the test is their subreaper) and a small file system to fill.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace capture_test {

struct ProcessInfo {
    pid_t pid;
    pid_t parent;
    char state;
    std::string name;
};

std::vector<ProcessInfo> Processes();
pid_t ChildNamed(pid_t parent, const std::string& name);
// Gone, or a zombie.
bool Ended(pid_t pid);

// This process adopts what a dead capture leaves (it is a subreaper): reaps the
// dead and lists the rest, as "name pid".
std::vector<std::string> LiveOrphans();
// Waits up to 2 s for the orphans to end; what is left then is listed and killed.
std::vector<std::string> OrphansLeft();

// The lines of `text` that are not empty.
std::vector<std::string> Lines(const std::string& text);

// A small tmpfs on `dir`, seen by this process and what it starts only, and
// gone with it. Needs root or user namespaces; `why` says which failed.
class SmallDisk {
public:
    bool Mount(const std::string& dir, std::string* why, const char* size = "256k", bool readOnly = false);
    ~SmallDisk();

private:
    std::string dir_;
};

}  // namespace capture_test
