/*
 * Runs the Android bridge against a real Java virtual machine started inside the test process. A
 * Java host class stands in for the activity: tests set its static fields to choose the answers,
 * then read back its fields and its list of calls to see what arrived. The machine is started once
 * for all tests, with its JNI checks on and its output captured, while each test resets the host
 * and gets a new bridge. In the other direction, the host's answers wait for the director's main
 * loop and come out as notifications.
 */
#include "KORVO/android/KORVO_BridgeANDROID.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "KORVO/android/KORVO_JniString.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"

namespace {

// Everything the JVM prints (its -Xcheck:jni warnings among it) lands here.
std::string& jvmOutput() {
    // Built on first use, so it is ready however early the machine starts printing.
    static std::string output;
    return output;
}

jint JNICALL captureJvmOutput(FILE*, const char* format, va_list arguments) {
    char line[2048];
    // Returns the length of the whole text, as vfprintf would, although a line longer than the
    // buffer is stored cut short.
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    jvmOutput() += line;
    return length;
}

// Set once by the environment below and shared by all tests, since a process can hold just one
// Java virtual machine.
JavaVM* javaVm = nullptr;

class JvmEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // Static, because the options keep a bare pointer into this string. The macro has to be a
        // string literal for the two parts to join.
        static std::string classPath = "-Djava.class.path=" OSSAVALE_JAVA_TEST_CLASSES;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureJvmOutput)},
        };
        JavaVMInitArgs arguments{};
        arguments.version = JNI_VERSION_1_8;
        // Must match the number of entries in the array above, which is not counted automatically.
        arguments.nOptions = 3;
        arguments.options = options;
        // An option the machine does not know makes start-up fail, instead of being dropped and
        // leaving the tests without the JNI checks.
        arguments.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        // Creating the machine also attaches the calling thread, which is why the fixture can
        // simply ask for its environment later.
        ASSERT_EQ(JNI_CreateJavaVM(&javaVm, reinterpret_cast<void**>(&env), &arguments), JNI_OK);
    }
};

// Initialised before main runs, which registers the environment in time for the test run.
// GoogleTest takes ownership of the object and deletes it.
const auto* const jvm = testing::AddGlobalTestEnvironment(new JvmEnvironment);

class BridgeAndroidTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(javaVm, nullptr);
        ASSERT_EQ(javaVm->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6), JNI_OK);
        // A local reference. This thread never returns into Java code, so nothing frees it
        // automatically and TearDown has to delete it.
        host_ = env_->FindClass(KORVO_BridgeANDROID::DEFAULT_ACTIVITY_CLASS);
        ASSERT_NE(host_, nullptr) << "the test host class was not built";
        // The host keeps its state in static fields, which would otherwise carry over from the
        // previous test.
        callStatic("reset", "()V");
        ASSERT_TRUE(KORVO_BridgeANDROID::registerNatives(env_, host_));
        bridge_ = KORVO_BridgeANDROID::create(javaVm);
        ASSERT_NE(bridge_, nullptr);
        // The fixture holds its own reference, so the bridge survives tests that run the main
        // loop. TearDown gives it back.
        bridge_->retain();
        engine::Trace::setCurrent(&trace_);
        // Comes last, so whatever was printed during set-up is not blamed on the test.
        jvmOutput().clear();
    }
    void TearDown() override {
        // Null when an assertion in SetUp failed, because TearDown runs in that case too.
        if (bridge_) bridge_->release();
        // The trace is a member of this fixture and is about to be destroyed, so it must not stay
        // the current one.
        engine::Trace::setCurrent(nullptr);
        engine::Director::reset();
        env_->DeleteLocalRef(host_);
        // Applies to every test of the fixture: none may leave a Java exception pending.
        EXPECT_FALSE(env_->ExceptionCheck());
    }

    void callStatic(const char* name, const char* signature) {
        env_->CallStaticVoidMethod(host_, env_->GetStaticMethodID(host_, name, signature));
    }
    // For literals and for null, which stores a Java null. The text ends at its first zero byte,
    // so text with embedded zeros needs the overload taking a std::string.
    void setStaticString(const char* field, const char* utf8OrNull) {
        jfieldID id = env_->GetStaticFieldID(host_, field, "Ljava/lang/String;");
        jstring value = utf8OrNull ? KORVO_JniString::toJava(env_, utf8OrNull) : nullptr;
        env_->SetStaticObjectField(host_, id, value);
        if (value) env_->DeleteLocalRef(value);
    }
    void setStaticString(const char* field, const std::string& utf8) {
        jfieldID id = env_->GetStaticFieldID(host_, field, "Ljava/lang/String;");
        jstring value = KORVO_JniString::toJava(env_, utf8);
        env_->SetStaticObjectField(host_, id, value);
        env_->DeleteLocalRef(value);
    }
    std::string staticString(const char* field) {
        auto value = static_cast<jstring>(env_->GetStaticObjectField(host_, env_->GetStaticFieldID(host_, field, "Ljava/lang/String;")));
        std::string utf8;
        KORVO_JniString::fromJava(env_, value, utf8);
        // The field may hold null, and then there is no reference to free.
        if (value) env_->DeleteLocalRef(value);
        return utf8;
    }
    void setStaticBool(const char* field, bool value) {
        env_->SetStaticBooleanField(host_, env_->GetStaticFieldID(host_, field, "Z"), value ? JNI_TRUE : JNI_FALSE);
    }
    int staticInt(const char* field) { return env_->GetStaticIntField(host_, env_->GetStaticFieldID(host_, field, "I")); }
    int callCount() { return env_->CallStaticIntMethod(host_, env_->GetStaticMethodID(host_, "callCount", "()I")); }
    // Reads the newest entry of the host's call list. At least one call must have been made, or
    // the index would be -1.
    std::string lastCall() {
        auto text = static_cast<jstring>(env_->CallStaticObjectMethod(
            host_, env_->GetStaticMethodID(host_, "call", "(I)Ljava/lang/String;"), callCount() - 1));
        std::string utf8;
        KORVO_JniString::fromJava(env_, text, utf8);
        env_->DeleteLocalRef(text);
        return utf8;
    }

    JNIEnv* env_ = nullptr;
    jclass host_ = nullptr;
    KORVO_BridgeANDROID* bridge_ = nullptr;
    engine::Trace trace_;
};

TEST_F(BridgeAndroidTest, AnswersComeFromTheHost) {
    EXPECT_EQ(bridge_->getAppVersion(), "2.3.1");
    EXPECT_TRUE(bridge_->isPhotoLibraryPermissionStatusDetermined(true));
    EXPECT_TRUE(bridge_->hasPhotoLibraryPermission());
    setStaticBool("permissionGranted", false);
    EXPECT_FALSE(bridge_->hasPhotoLibraryPermission());
    bridge_->openSettings();
    bridge_->trackEvent("Error", "KORVO_LocalizedString", "Buffer NULL", 0);
    EXPECT_EQ(staticString("lastText"), "Error|KORVO_LocalizedString|Buffer NULL|0");
    // One call each for the version, the status, the settings and the event, and two for the
    // permission, which is asked again after the change and so is not remembered by the bridge.
    EXPECT_EQ(callCount(), 6);
    // Operations the Android host does not offer answer as without a host.
    EXPECT_FALSE(bridge_->isCameraPermissionStatusDetermined(true));
    EXPECT_FALSE(bridge_->checkResourcesOnDemand("art_odr", true));
    EXPECT_EQ(bridge_->getVideoPlayerPlaybackStatus(), -1);
    // Still six: the three questions above were answered without going to the host.
    EXPECT_EQ(callCount(), 6);
}

TEST_F(BridgeAndroidTest, AnUnreachableHostGivesTheHostlessAnswersAndNoPendingException) {
    // The host answers normally here but with a null string, which must give the same fallback as
    // no answer.
    setStaticString("version", nullptr);
    EXPECT_EQ(bridge_->getAppVersion(), "1.0") << "a null string";

    setStaticBool("throwEverywhere", true);
    engine::Log::Capture log;
    EXPECT_EQ(bridge_->getAppVersion(), "1.0");
    EXPECT_FALSE(bridge_->hasPhotoLibraryPermission());
    EXPECT_FALSE(bridge_->isPhotoLibraryPermissionStatusDetermined(false));
    bridge_->openURL("https://example.org");
    bridge_->trackScreen("Home");
    // The bridge has to clear each exception itself. Most JNI functions may not be called while
    // one is pending.
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_TRUE(log.contains("threw"));

    // A class without the methods: each is missing, none throws into the game.
    KORVO_BridgeANDROID* bare = KORVO_BridgeANDROID::create(javaVm, "java/lang/Object");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getAppVersion(), "1.0");
    EXPECT_FALSE(bare->hasPhotoLibraryPermission());
    bare->openSettings();
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_TRUE(log.contains("has no method startGetAppVersion"));

    // Here the class itself cannot be found, so there is no bridge at all.
    EXPECT_EQ(KORVO_BridgeANDROID::create(javaVm, "org/ossavale/NoSuchHost"), nullptr);
    EXPECT_TRUE(log.contains("no host class"));
    EXPECT_EQ(KORVO_BridgeANDROID::create(nullptr), nullptr);
}

TEST_F(BridgeAndroidTest, TextCrossesUnchangedInBothDirections) {
    const std::string longText(100000, 'x');
    // Zero bytes and four-byte characters are the hard cases. JNI's own string functions use a
    // modified UTF-8 that writes zero as two bytes and such characters as two surrogates of three
    // bytes each, so the plain bytes would not survive them.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"plain", "https://example.org/a?b=c"},
        {"empty", ""},
        {"embedded zero", std::string("a\0b", 3)},
        {"accents and Cyrillic", "D\xC3\xA9j\xC3\xA0 \xD0\x94\xD0\xB8\xD0\xBD\xD0\xBE"},
        {"CJK", "\xE6\x81\x90\xE9\xBE\x99"},
        {"four bytes", "\xF0\x9F\xA6\x95 dino"},
        {"very long", longText},
    };
    for (const auto& c : cases) {
        // The first pair of lines checks the way to Java, the second the way back.
        bridge_->openURL(c.text);
        EXPECT_EQ(staticString("lastText"), c.text) << c.name;
        setStaticString("version", c.text);
        EXPECT_EQ(bridge_->getAppVersion(), c.text) << c.name;
    }
}

TEST(JniStringTest, MalformedUtf8BecomesReplacementCharacters) {
    // A sequence that is complete but not allowed becomes one replacement character, however many
    // bytes it has. A truncated one gives one for each byte: E6 81 at the end of the text becomes
    // two. The valid four-byte case becomes the surrogate pair D83E DD95.
    const struct {
        const char* name;
        std::string in;
        std::u16string out;
    } cases[] = {
        {"lone continuation", "a\x80z", u"a\uFFFDz"},
        {"truncated sequence", "a\xE6\x81", u"a\uFFFD\uFFFD"},
        {"overlong zero", "\xC0\x80", u"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"four bytes", "\xF0\x9F\xA6\x95", u"\U0001F995"},
    };
    for (const auto& c : cases) EXPECT_EQ(KORVO_JniString::utf8ToUtf16(c.in), c.out) << c.name;
    // Half a surrogate pair has no UTF-8 form, so it becomes U+FFFD, which is EF BF BD.
    EXPECT_EQ(KORVO_JniString::utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST_F(BridgeAndroidTest, ScreenshotsReachTheHostOnlyWhenTheBufferHoldsThePicture) {
    // 4 x 3 pixels of four bytes each, 48 in all.
    std::vector<uint8_t> pixels(4 * 3 * 4, 0x7f);
    bridge_->takeScreenshot(pixels.data(), pixels.size(), 4, 3);
    EXPECT_EQ(staticInt("lastPictureLength"), 48);
    EXPECT_EQ(callCount(), 1);

    // The first case is one byte short of 48. In the last, 65536 x 65536 is 2 to the power of 32,
    // which is 0 in 32 bits, so a size worked out that way would match the length of 0 and let the
    // picture through.
    const struct {
        const char* name;
        size_t length;
        int width, height;
    } bad[] = {
        {"short buffer", 47, 4, 3},
        {"zero width", 0, 0, 3},
        {"negative height", 48, 4, -3},
        {"product wraps in 32 bits", 0, 65536, 65536},
    };
    for (const auto& c : bad) {
        // Leaves just this case's events in the trace, so exactly one can be expected below.
        trace_.clearLines();
        const int before = callCount();
        bridge_->takeScreenshot(pixels.data(), c.length, c.width, c.height);
        // The host hears only of the error, never gets the picture.
        ASSERT_EQ(callCount(), before + 1) << c.name;
        EXPECT_EQ(lastCall(), "trackEvent") << c.name;
        const auto events = trace_.events("analytics");
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(events[0]["category"], "Error") << c.name;
        EXPECT_EQ(events[0]["action"], "takeScreenshot") << c.name;
    }
    // Still the length from the one good call, so none of the bad ones delivered a picture.
    EXPECT_EQ(staticInt("lastPictureLength"), 48);
}

TEST_F(BridgeAndroidTest, TenThousandCallsLeakNoLocalReference) {
    // First show that the JVM's check sees a leak at all: keep 100 strings without freeing them.
    std::vector<jstring> kept;
    for (int i = 0; i < 100; ++i) kept.push_back(env_->NewStringUTF("leak"));
    // Changes nothing. It is one more JNI call made while the 100 references are alive, giving the
    // check a chance to complain.
    env_->GetVersion();
    for (jstring text : kept) env_->DeleteLocalRef(text);
    ASSERT_NE(jvmOutput().find("local refs"), std::string::npos) << "the JVM check is not active: " << jvmOutput();

    // Removes the warning provoked on purpose, which the search below would otherwise find.
    jvmOutput().clear();
    // Even one reference lost in each round would pile up far beyond the 100 that were enough for
    // a warning above.
    for (int i = 0; i < 10000; ++i) {
        bridge_->getAppVersion();
        bridge_->openURL("https://example.org");
        bridge_->trackEvent("c", "a", "l", i);
    }
    env_->GetVersion();
    EXPECT_EQ(jvmOutput().find("local refs"), std::string::npos) << jvmOutput();
}

TEST_F(BridgeAndroidTest, HostAnswersFromAnotherThreadArePostedOnTheMainThreadNextFrame) {
    struct Case {
        int request, result;
        int expectedResponse;  // 0: nothing posted
    };
    // Request 6 with results 600 to 603 gives 4000 to 4003, which is the result plus 3400. The
    // values just outside both ends, 599 and 604, and a known result under another request must
    // post nothing.
    const Case cases[] = {{6, 600, 4000}, {6, 601, 4001}, {6, 602, 4002}, {6, 603, 4003},
                          {6, 604, 0},    {6, 599, 0},    {5, 600, 0},    {0, 0, 0}};
    struct Observer : engine::Ref {};
    std::vector<int> received;
    Observer observer;
    engine::NotificationCenter::getInstance()->addObserver(
        &observer,
        [&](engine::Ref* object) {
            auto* response = dynamic_cast<KORVO_NotifyResponse*>(object);
            ASSERT_NE(response, nullptr);
            EXPECT_EQ(response->getObject(), nullptr);
            received.push_back(response->getResponse());
        },
        KORVO_Bridge::NOTIFY_RESPONSE_MESSAGE);
    jmethodID answerLater = env_->GetStaticMethodID(host_, "answerLater", "(II)V");
    for (const Case& c : cases) {
        received.clear();
        env_->CallStaticVoidMethod(host_, answerLater, c.request, c.result);
        ASSERT_FALSE(env_->ExceptionCheck());
        // Checked before the loop runs, since observers must not be called from within the host's
        // call.
        EXPECT_TRUE(received.empty()) << "posted inside the host's call";
        // A single frame has to be enough to deliver the answer.
        engine::Director::getInstance()->mainLoop(1.f / 60.f);
        if (c.expectedResponse) {
            EXPECT_EQ(received, std::vector<int>{c.expectedResponse}) << c.request << "/" << c.result;
        } else {
            EXPECT_TRUE(received.empty()) << c.request << "/" << c.result;
        }
    }
    // The observer and the list it fills are locals, so the registration has to end before they go
    // out of scope.
    engine::NotificationCenter::getInstance()->removeAllObservers(&observer);
}

}  // namespace
