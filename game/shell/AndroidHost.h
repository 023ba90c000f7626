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

    void rateGame() override;
    void openFacebook() override;
    void shareGame() override;
    std::string getLocalizedString(const std::string& key) override;
    void startStatic() override;
    void showAds() override;
    std::string languageCode() override;
    void openUrl(const std::string& url) override;
};

#endif
