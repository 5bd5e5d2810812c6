// Sets or clears an environment variable for a scope and puts back what was
// there before when the scope ends, a failed ASSERT's early return included.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace showtest {

class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) before_ = value;
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() { Set(before_ ? before_->c_str() : nullptr); }

    // null clears the variable.
    void Set(const char* value) const {
        if (value != nullptr)
            setenv(name_.c_str(), value, 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> before_;
};

}  // namespace showtest
