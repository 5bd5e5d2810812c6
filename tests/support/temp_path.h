// A path in the test temp folder that no other test process uses: CTest runs
// the tests of one program as parallel processes sharing that folder.
#pragma once

#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

namespace showtest {

inline std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "show_" + std::to_string(getpid()) + "_" + name;
}

}  // namespace showtest
