// SPDX-License-Identifier: MIT
#include "game/shell/HostBridge.h"

#ifdef __ANDROID__
#include "game/shell/AndroidHost.h"
#else
#include "game/shell/DesktopHost.h"
#endif

namespace {

std::unique_ptr<HostBridge>& slot() {
    static std::unique_ptr<HostBridge> host;
    return host;
}

}  // namespace

HostBridge& HostBridge::current() {
    auto& host = slot();
    // Made on first use, and again on the first call after setCurrent(nullptr) has emptied the
    // slot.
    if (!host) {
#ifdef __ANDROID__
        host = std::make_unique<AndroidHost>();
#else
        host = std::make_unique<DesktopHost>();
#endif
    }
    return *host;
}

// Destroys the previous host, so a reference kept from an earlier current() dangles afterwards.
void HostBridge::setCurrent(std::unique_ptr<HostBridge> host) { slot() = std::move(host); }
