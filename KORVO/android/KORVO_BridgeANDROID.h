#pragma once
// The bridge of the Android build: each operation calls a static method of the host's main
// activity class through JNI; the host answers late through the native method
// "nativeSetResponse" (II)V of that class, bound by registerNatives().
//
// A host that cannot be reached (no JVM, a missing class or method, a method that throws, a null
// string) gives the answers of a build without a host: "1.0", false. Every pending exception is
// cleared. Each call runs in its own local-reference frame, so none leak however many calls are
// made. Main thread only, except the native answer, which may come from any Java thread.
#include <jni.h>

#include <string>
#include <unordered_map>

#include "KORVO/KORVO_Bridge.h"

class KORVO_BridgeANDROID : public KORVO_Bridge {
public:
    static constexpr const char* DEFAULT_ACTIVITY_CLASS = "org/ossavale/game/AppActivity";

    // `activityClass` in JNI form ("org/ossavale/game/AppActivity"); null when the VM or class is unusable.
    static KORVO_BridgeANDROID* create(JavaVM* vm, const std::string& activityClass = DEFAULT_ACTIVITY_CLASS);
    bool init(JavaVM* vm, const std::string& activityClass);
    ~KORVO_BridgeANDROID() override;

    // Binds the native answer method of the activity class; false when the class has none.
    static bool registerNatives(JNIEnv* env, jclass activityClass);
    // The host's answer: the same as KORVO_Bridge::setResponse.
    static void setResponse(int requestType, int result);

    std::string getAppVersion() override;
    void trackScreen(const std::string& name) override;
    void trackEvent(const std::string& category, const std::string& action, const std::string& label,
                    int value) override;
    void takeScreenshot(const uint8_t* pixels, size_t length, int width, int height) override;
    bool isPhotoLibraryPermissionStatusDetermined(bool request) override;
    bool hasPhotoLibraryPermission() override;
    void openSettings() override;
    void openURL(const std::string& url) override;

private:
    class LocalFrame;

    JNIEnv* environment() const;
    // The static method, looked up once; null (logged once) when the class lacks it.
    jmethodID method(JNIEnv* env, const char* name, const char* signature);
    // Clears a pending exception; true when there was one.
    bool failed(JNIEnv* env, const char* name) const;

    JavaVM* vm_ = nullptr;
    jclass activityClass_ = nullptr;  // global reference
    std::unordered_map<std::string, jmethodID> methods_;
};
