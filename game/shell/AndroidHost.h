// SPDX-License-Identifier: MIT
#pragma once
// The Java host over JNI: static methods of "com/bramvel/Haulix/Extra" and
// "com/bramvel/Haulix/Haulix". A class or method that cannot be found is skipped silently.
// Built only for Android.

#ifdef __ANDROID__

#include <string>

#include "game/shell/HostBridge.h"

class AndroidHost : public HostBridge {
public:
    static constexpr const char* kExtraClass = "com/bramvel/Haulix/Extra";
    static constexpr const char* kActivityClass = "com/bramvel/Haulix/Haulix";

    Result rateGame() override;
    Result openFacebook() override;
    Result shareGame() override;
    std::string getLocalizedString(const std::string& key) override;
    void startStatic() override;
    void showAds() override;
    std::string languageCode() override;
    Result openUrl(const std::string& url) override;
};

#endif
