// SPDX-License-Identifier: MIT
#pragma once
// Clears the locale variables SDL reads for the player's languages, and restores them after.

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

// Keeps the old values by position: entry i of saved_ belongs to name i of kNames, filled in the
// constructor and written back in the destructor.
class LocaleEnv {
public:
    LocaleEnv() {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            // Copied before unsetenv, as getenv's pointer may not outlast the change; nullopt
            // marks a variable that was unset, not empty.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
    }
    ~LocaleEnv() {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) {
                setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }
    LocaleEnv(const LocaleEnv&) = delete;
    LocaleEnv& operator=(const LocaleEnv&) = delete;

private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};
