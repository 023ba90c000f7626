// SPDX-License-Identifier: MIT
#pragma once
// A host for tests: records every call in order and answers strings from a table.

#include <map>
#include <string>
#include <vector>

#include "game/shell/HostBridge.h"

class RecordingHost : public HostBridge {
public:
    struct Call {
        std::string name;      // "rateGame", "getLocalizedString", ...
        std::string argument;  // the key or address, else ""
        bool operator==(const Call& o) const { return name == o.name && argument == o.argument; }
    };

    Result rateGame() override { return answered("rateGame"); }
    Result openFacebook() override { return answered("openFacebook"); }
    Result shareGame() override { return answered("shareGame"); }
    std::string getLocalizedString(const std::string& key) override;
    void startStatic() override { record("startStatic"); }
    void showAds() override { record("showAds"); }
    std::string languageCode() override;
    Result openUrl(const std::string& url) override { return answered("openUrl", url); }

    // Answers for getLocalizedString; a key not set answers "", as a missing host method.
    void setString(const std::string& key, const std::string& text) { strings_[key] = text; }
    void setLanguageCode(std::string code) { language_ = std::move(code); }
    // What the named call answers from now on; unset, a share is copied and the rest are shown.
    void setResult(const std::string& call, Result result) { results_[call] = result; }

    const std::vector<Call>& calls() const { return calls_; }
    // Names only, in order: convenient for comparing sequences.
    std::vector<std::string> callNames() const;
    int count(const std::string& name) const;
    void clear() { calls_.clear(); }

private:
    void record(const char* name, const std::string& argument = "") { calls_.push_back({name, argument}); }
    Result answered(const char* name, const std::string& argument = "");

    std::vector<Call> calls_;
    std::map<std::string, std::string> strings_;
    std::map<std::string, Result> results_;
    std::string language_ = "en";
};
