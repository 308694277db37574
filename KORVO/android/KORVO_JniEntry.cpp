// The library's entry point when the Android host loads it: binds the native answer method of the
// activity class. The game's start-up makes the bridge itself, with the same VM.
#include <jni.h>

#include "KORVO/android/KORVO_BridgeANDROID.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    jclass activity = env->FindClass(KORVO_BridgeANDROID::DEFAULT_ACTIVITY_CLASS);
    if (!activity) {
        env->ExceptionClear();
        return JNI_VERSION_1_6;
    }
    KORVO_BridgeANDROID::registerNatives(env, activity);
    env->DeleteLocalRef(activity);
    return JNI_VERSION_1_6;
}
