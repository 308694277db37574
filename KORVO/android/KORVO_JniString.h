#pragma once
// Text across JNI. Java strings are UTF-16; the game's are UTF-8. The JVM's "modified UTF-8"
// (NewStringUTF, GetStringUTFChars) differs from real UTF-8 for zeros and for characters beyond
// the basic plane, so every string crosses as UTF-16 and is converted here.
// Malformed input never fails: a stray or truncated UTF-8 byte, a complete sequence that is not
// allowed (overlong, a surrogate, beyond U+10FFFF) and a lone UTF-16 surrogate each become one U+FFFD.
#include <jni.h>

#include <string>

class KORVO_JniString {
public:
    static std::u16string utf8ToUtf16(const std::string& utf8);
    static std::string utf16ToUtf8(const std::u16string& utf16);

    // A new local reference, or null when the JVM could not make it (its exception is cleared).
    static jstring toJava(JNIEnv* env, const std::string& utf8);
    // False for a null reference; `utf8` is then left empty.
    static bool fromJava(JNIEnv* env, jstring text, std::string& utf8);
};
