// SPDX-License-Identifier: MIT
// Compiled on every platform so the source list stays one plain list; empty off Android.
#ifdef __ANDROID__

#include "game/shell/AndroidHost.h"

#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

namespace {

JNIEnv* environment() { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }

// A failed lookup leaves a pending Java exception; the bridge skips the call silently.
bool clearedException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Finds a static method; on success the caller owns (and must delete) `cls`.
bool findStatic(JNIEnv* env, const char* className, const char* method, const char* signature, jclass& cls,
                jmethodID& id) {
    cls = env->FindClass(className);
    if (!cls || clearedException(env)) {
        clearedException(env);
        return false;
    }
    id = env->GetStaticMethodID(cls, method, signature);
    if (!id || clearedException(env)) {
        env->DeleteLocalRef(cls);
        return false;
    }
    return true;
}

void callVoid(const char* className, const char* method) {
    JNIEnv* env = environment();
    if (!env) return;
    jclass cls = nullptr;
    jmethodID id = nullptr;
    if (!findStatic(env, className, method, "()V", cls, id)) return;
    env->CallStaticVoidMethod(cls, id);
    clearedException(env);
    env->DeleteLocalRef(cls);
}

std::string copyString(JNIEnv* env, jstring text) {
    if (!text) return "";
    std::string out;
    if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
        out = chars;
        env->ReleaseStringUTFChars(text, chars);
    }
    env->DeleteLocalRef(text);
    return out;
}

// Calls a static String method with an optional String argument; "" when anything fails.
std::string callString(const char* className, const char* method, const char* signature, const std::string* argument) {
    JNIEnv* env = environment();
    if (!env) return "";
    jclass cls = nullptr;
    jmethodID id = nullptr;
    if (!findStatic(env, className, method, signature, cls, id)) return "";
    jstring result = nullptr;
    if (argument) {
        jstring key = env->NewStringUTF(argument->c_str());
        if (key) {
            result = static_cast<jstring>(env->CallStaticObjectMethod(cls, id, key));
            env->DeleteLocalRef(key);
        }
    } else {
        result = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
    }
    if (clearedException(env)) result = nullptr;
    std::string out = copyString(env, result);
    env->DeleteLocalRef(cls);
    return out;
}

}  // namespace

// The activity shows its own page or dialog, or says itself why it cannot.
HostBridge::Result AndroidHost::rateGame() {
    callVoid(kExtraClass, "rateGame");
    return Result::Shown;
}

HostBridge::Result AndroidHost::openFacebook() {
    callVoid(kExtraClass, "openFacebook");
    return Result::Shown;
}

HostBridge::Result AndroidHost::shareGame() {
    callVoid(kExtraClass, "shareGame");
    return Result::Shown;
}

std::string AndroidHost::getLocalizedString(const std::string& key) {
    return callString(kExtraClass, "getLocalizedString", "(Ljava/lang/String;)Ljava/lang/String;", &key);
}

void AndroidHost::startStatic() { callVoid(kActivityClass, "startStatic"); }

void AndroidHost::showAds() { callVoid(kActivityClass, "showAds"); }

std::string AndroidHost::languageCode() {
    std::string code = callString(kExtraClass, "getLanguageCode", "()Ljava/lang/String;", nullptr);
    return code.empty() ? "en" : code;
}

HostBridge::Result AndroidHost::openUrl(const std::string& url) {
    // SDL's own call starts an ACTION_VIEW intent from the activity.
    return SDL_OpenURL(url.c_str()) == 0 ? Result::Shown : Result::NoBrowser;
}

#endif
