// SPDX-License-Identifier: MIT
#pragma once
// The desktop host with its browser caught, so no test starts one, and its clipboard caught
// unless a test asks for the real one.

#include "game/shell/DesktopHost.h"

#include <string>
#include <vector>

class CatchingHost : public DesktopHost {
public:
    using DesktopHost::DesktopHost;
    Result openUrl(const std::string& url) override {
        opened.push_back(url);
        return browserAnswer;
    }
    bool copyToClipboard(const std::string& text) override {
        copied.push_back(text);
        if (realClipboard) return DesktopHost::copyToClipboard(text);
        return clipboardTakesIt;
    }

    std::vector<std::string> opened, copied;
    Result browserAnswer = Result::Shown;
    bool clipboardTakesIt = true;
    bool realClipboard = false;
};
