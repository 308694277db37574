/*
 * Converts text between the game's UTF-8 and Java strings, with UTF-16 as the form handed to and
 * taken from the JVM. On the way out, toJava runs utf8ToUtf16, which reads one character at a time
 * through decodeUtf8 and splits those beyond 0xFFFF into surrogate pairs. On the way in, fromJava
 * copies the Java units and utf16ToUtf8 joins the pairs again and encodes through appendUtf8. No
 * state is kept between calls.
 */
#include "KORVO/android/KORVO_JniString.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one character at `i`, advancing past it; rejects overlong forms, surrogates and values
// beyond U+10FFFF so that only well-formed UTF-8 passes unchanged.
char32_t decodeUtf8(const std::string& s, size_t& i) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(s[at]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    size_t length = 0;
    char32_t c = 0, minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // Only the lead byte is skipped here and in the loop below, so the bytes after it are decoded
    // afresh: E2 82 at the end of the text gives two U+FFFD, while E2 41 gives one and keeps the
    // A.
    if (i + length > s.size()) {
        ++i;
        return kReplacement;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    // The whole sequence is already consumed, so a forbidden one costs a single U+FFFD: C0 80
    // decodes to 0, below the two-byte minimum of 0x80.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
    return c;
}

}  // namespace

std::u16string KORVO_JniString::utf8ToUtf16(const std::string& utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = decodeUtf8(utf8, i);
        // U+1F600 leaves 0xF600 after the subtraction: the top bits 0x3D give D83D, the low ten
        // bits 0x200 give DE00.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string KORVO_JniString::utf16ToUtf8(const std::u16string& utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        // The bound on i + 1 comes before the read of the next unit, so a high surrogate at the
        // very end falls to the branch for lone ones.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

jstring KORVO_JniString::toJava(JNIEnv* env, const std::string& utf8) {
    const std::u16string utf16 = utf8ToUtf16(utf8);
    // jsize is a signed 32-bit type; a longer text would not survive the cast below.
    if (utf16.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    jstring text = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return text;
}

bool KORVO_JniString::fromJava(JNIEnv* env, jstring text, std::string& utf8) {
    utf8.clear();
    if (!text) return false;
    const jsize length = env->GetStringLength(text);
    std::u16string utf16(static_cast<size_t>(length), u'\0');
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(utf16.data()));
    // On this failure too `utf8` stays empty, since it is assigned only after the check. An empty
    // Java string is a success and returns true.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return false;
    }
    utf8 = utf16ToUtf8(utf16);
    return true;
}
