/*
 * Forwards the game's requests to static methods of a Java host class through JNI, and takes the
 * host's later answers through nativeSetResponse. init finds the class once and keeps it; after
 * that, a call gets the environment of its own thread, opens a LocalFrame, looks up the method id
 * through the cache in method(), calls Java and clears any exception with failed(). Requests are
 * recorded through recordCall or the base class even when the host cannot be reached. Questions
 * then answer with a default: "1.0" for the version, false for the permissions.
 */
#include "KORVO/android/KORVO_BridgeANDROID.h"

#include "KORVO/android/KORVO_JniString.h"
#include "engine/base/Log.h"

namespace {

// Runs on whichever thread the Java side calls from. The jclass parameter means that the host
// declares the method static.
void JNICALL nativeSetResponse(JNIEnv*, jclass, jint requestType, jint result) {
    KORVO_BridgeANDROID::setResponse(requestType, result);
}

}  // namespace

// Local references made by one call are freed when it returns, whatever path it takes.
class KORVO_BridgeANDROID::LocalFrame {
public:
    // The frame guarantees room for 8 local references. A failed push leaves an out-of-memory
    // exception pending, which is cleared so that later JNI calls stay legal. A null environment
    // simply gives a frame that tests false.
    explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env && env->PushLocalFrame(8) == 0) {
        if (env_ && !pushed_) env_->ExceptionClear();
    }
    ~LocalFrame() {
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    // A copy would pop the same frame twice.
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    explicit operator bool() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

KORVO_BridgeANDROID* KORVO_BridgeANDROID::create(JavaVM* vm, const std::string& activityClass) {
    return engine::initAutoreleased(new KORVO_BridgeANDROID(), vm, activityClass);
}

bool KORVO_BridgeANDROID::init(JavaVM* vm, const std::string& activityClass) {
    vm_ = vm;
    JNIEnv* env = environment();
    if (!env) {
        engine::Log::error("bridge: no Java VM to talk to");
        return false;
    }
    LocalFrame frame(env);
    jclass found = env->FindClass(activityClass.c_str());
    // The exception check comes first, because almost no other JNI call is allowed while one is
    // pending.
    if (failed(env, "FindClass") || !found) {
        engine::Log::error("bridge: no host class '", activityClass, "'");
        return false;
    }
    // The reference from FindClass dies with the frame, so a global one is kept. It also spares
    // later calls a new lookup, which on a thread attached from native code would search only the
    // system class loader.
    activityClass_ = static_cast<jclass>(env->NewGlobalRef(found));
    return activityClass_ != nullptr;
}

KORVO_BridgeANDROID::~KORVO_BridgeANDROID() {
    // After a failed init there may be no VM or no class, so both are checked before the reference
    // is released.
    if (JNIEnv* env = environment(); env && activityClass_) env->DeleteGlobalRef(activityClass_);
}

bool KORVO_BridgeANDROID::registerNatives(JNIEnv* env, jclass activityClass) {
    // "(II)V" means two ints and no result, and must match the jint parameters of
    // nativeSetResponse: JNI does not check the C++ function against it.
    const JNINativeMethod natives[] = {
        {const_cast<char*>("nativeSetResponse"), const_cast<char*>("(II)V"), reinterpret_cast<void*>(&nativeSetResponse)},
    };
    if (!env || !activityClass || env->RegisterNatives(activityClass, natives, 1) != JNI_OK) {
        // A class that does not declare the method leaves a NoSuchMethodError pending, which would
        // otherwise surface in the Java caller.
        if (env) env->ExceptionClear();
        engine::Log::error("bridge: the host class has no native method nativeSetResponse(II)V");
        return false;
    }
    return true;
}

void KORVO_BridgeANDROID::setResponse(int requestType, int result) { KORVO_Bridge::setResponse(requestType, result); }

// A JNIEnv belongs to one thread, so it is asked for on each call and never stored. A thread the
// VM does not know yet is attached first; any other status, such as an unsupported JNI version,
// gives null.
JNIEnv* KORVO_BridgeANDROID::environment() const {
    if (!vm_) return nullptr;
    JNIEnv* env = nullptr;
    const jint status = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_EDETACHED && vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        return nullptr;
    }
    return status == JNI_OK || status == JNI_EDETACHED ? env : nullptr;
}

// Has to follow each call into Java, since a pending exception would spoil the next JNI call. The
// methods without a result call it only to clear and log.
bool KORVO_BridgeANDROID::failed(JNIEnv* env, const char* name) const {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    engine::Log::warning("bridge: the host's ", name, " threw; answering as without a host");
    return true;
}

jmethodID KORVO_BridgeANDROID::method(JNIEnv* env, const char* name, const char* signature) {
    // The signature is part of the key, so overloads of one name stay apart: openURL is kept as
    // "openURL(Ljava/lang/String;)V".
    const std::string key = std::string(name) + signature;
    if (auto found = methods_.find(key); found != methods_.end()) return found->second;
    jmethodID id = env->GetStaticMethodID(activityClass_, name, signature);
    if (env->ExceptionCheck() || !id) {
        env->ExceptionClear();
        engine::Log::warning("bridge: the host has no method ", name, signature);
        id = nullptr;
    }
    // A failed lookup is cached too, as null, so a host lacking the method is searched and warned
    // about once per key. Found ids stay valid because the global reference keeps the class
    // loaded.
    methods_.emplace(key, id);
    return id;
}

std::string KORVO_BridgeANDROID::getAppVersion() {
    std::string version = "1.0";
    JNIEnv* env = environment();
    if (LocalFrame frame(env); frame) {
        if (jmethodID id = method(env, "startGetAppVersion", "()Ljava/lang/String;")) {
            auto text = static_cast<jstring>(env->CallStaticObjectMethod(activityClass_, id));
            // Converted into a separate string, so that a failed conversion leaves the default
            // version untouched. The exception is checked before the conversion, which needs JNI
            // itself.
            std::string answer;
            if (!failed(env, "startGetAppVersion") && KORVO_JniString::fromJava(env, text, answer)) version = answer;
        }
    }
    recordCall("getAppVersion", {}, version);
    return version;
}

void KORVO_BridgeANDROID::trackScreen(const std::string& name) {
    KORVO_Bridge::trackScreen(name);
    JNIEnv* env = environment();
    LocalFrame frame(env);
    if (!frame) return;
    if (jmethodID id = method(env, "trackScreen", "(Ljava/lang/String;)V")) {
        // The Java string made for the argument is a local reference, freed when the frame closes
        // on return.
        env->CallStaticVoidMethod(activityClass_, id, KORVO_JniString::toJava(env, name));
        failed(env, "trackScreen");
    }
}

void KORVO_BridgeANDROID::trackEvent(const std::string& category, const std::string& action,
                                     const std::string& label, int value) {
    KORVO_Bridge::trackEvent(category, action, label, value);
    JNIEnv* env = environment();
    LocalFrame frame(env);
    if (!frame) return;
    // Three strings and an int, in the order of the arguments below; a mismatch would not be
    // caught at compile time.
    if (jmethodID id = method(env, "trackEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V")) {
        env->CallStaticVoidMethod(activityClass_, id, KORVO_JniString::toJava(env, category),
                                  KORVO_JniString::toJava(env, action), KORVO_JniString::toJava(env, label),
                                  static_cast<jint>(value));
        failed(env, "trackEvent");
    }
}

void KORVO_BridgeANDROID::takeScreenshot(const uint8_t* pixels, size_t length, int width, int height) {
    recordCall("takeScreenshot", {length, width, height});
    if (!screenshotFits(pixels, length, width, height)) return;
    // Java array lengths are signed 32-bit: a length of 2147483648 would turn negative in the cast
    // to jsize below.
    if (length > static_cast<size_t>(INT32_MAX)) {
        trackEvent("Error", "takeScreenshot", "picture too large for the host", 0);
        return;
    }
    JNIEnv* env = environment();
    LocalFrame frame(env);
    if (!frame) return;
    jmethodID id = method(env, "takeScreenshot", "([BII)V");
    if (!id) return;
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(length));
    // A large array can fail for lack of memory; the exception is cleared and the picture is
    // dropped.
    if (failed(env, "NewByteArray") || !bytes) return;
    // Copies the pixels into the Java array, so the host never holds the caller's buffer.
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(length), reinterpret_cast<const jbyte*>(pixels));
    env->CallStaticVoidMethod(activityClass_, id, bytes, static_cast<jint>(width), static_cast<jint>(height));
    failed(env, "takeScreenshot");
}

bool KORVO_BridgeANDROID::isPhotoLibraryPermissionStatusDetermined(bool request) {
    bool determined = false;
    JNIEnv* env = environment();
    if (LocalFrame frame(env); frame) {
        if (jmethodID id = method(env, "isPhotoLibraryPermissionStatusDetermined", "(Z)Z")) {
            const jboolean answer =
                env->CallStaticBooleanMethod(activityClass_, id, static_cast<jboolean>(request ? JNI_TRUE : JNI_FALSE));
            // After an exception the returned value means nothing, so failed() is asked first.
            // False therefore covers both a status not yet determined and a host that could not
            // answer.
            determined = !failed(env, "isPhotoLibraryPermissionStatusDetermined") && answer == JNI_TRUE;
        }
    }
    recordCall("isPhotoLibraryPermissionStatusDetermined", {request}, determined);
    return determined;
}

bool KORVO_BridgeANDROID::hasPhotoLibraryPermission() {
    bool granted = false;
    JNIEnv* env = environment();
    if (LocalFrame frame(env); frame) {
        if (jmethodID id = method(env, "hasPhotoLibraryPermission", "()Z")) {
            const jboolean answer = env->CallStaticBooleanMethod(activityClass_, id);
            // Same order as above: a host that threw counts as permission not granted.
            granted = !failed(env, "hasPhotoLibraryPermission") && answer == JNI_TRUE;
        }
    }
    recordCall("hasPhotoLibraryPermission", {}, granted);
    return granted;
}

void KORVO_BridgeANDROID::openSettings() {
    recordCall("openSettings", {});
    JNIEnv* env = environment();
    LocalFrame frame(env);
    if (!frame) return;
    if (jmethodID id = method(env, "openSettings", "()V")) {
        env->CallStaticVoidMethod(activityClass_, id);
        failed(env, "openSettings");
    }
}

void KORVO_BridgeANDROID::openURL(const std::string& url) {
    // Recorded before the host is looked for, so the request is noted even when there is no frame
    // or no such method.
    recordCall("openURL", {url});
    JNIEnv* env = environment();
    LocalFrame frame(env);
    if (!frame) return;
    if (jmethodID id = method(env, "openURL", "(Ljava/lang/String;)V")) {
        env->CallStaticVoidMethod(activityClass_, id, KORVO_JniString::toJava(env, url));
        failed(env, "openURL");
    }
}
