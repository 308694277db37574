/*
 * Feeds the whole MP3 to libmpg123 in one call, then drains it in 64 KiB reads, appending floats
 * to the result until the library has nothing left. The sample rate and channel count come out of
 * the same loop, when a read reports a new format. A failure part way returns false but leaves in
 * the result whatever was decoded so far.
 */
#include "tools/assetgen/sound/Mp3Decoder.h"

#include <mpg123.h>

#include <cstring>
#include <memory>

namespace assetgen::sound {
namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

}  // namespace

bool Mp3Decoder::decode(const std::vector<unsigned char>& mp3, DecodedMp3& out, std::string& error) {
    out = {};
    if (mp3.empty()) {
        error = "no MP3 data";
        return false;
    }
    // Runs once per process on the first non-empty input; a failed start is remembered and
    // reported on every later call.
    static const bool initialised = mpg123_init() == MPG123_OK;
    if (!initialised) {
        error = "libmpg123 could not start";
        return false;
    }
    int status = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &status));
    if (!handle) {
        error = std::string("libmpg123: ") + mpg123_plain_strerror(status);
        return false;
    }
    mpg123_param(handle.get(), MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Clears the library's own list of output formats, so that only the float ones added below can
    // be chosen. The copy into samples relies on this, since it treats the bytes as floats.
    mpg123_format_none(handle.get());
    for (long rate : {32000L, 44100L, 48000L, 22050L, 24000L, 16000L, 11025L, 12000L, 8000L})
        mpg123_format(handle.get(), rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open_feed(handle.get()) != MPG123_OK || mpg123_feed(handle.get(), mp3.data(), mp3.size()) != MPG123_OK) {
        error = std::string("libmpg123: ") + mpg123_strerror(handle.get());
        return false;
    }

    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        std::size_t got = 0;
        status = mpg123_read(handle.get(), buffer.data(), buffer.size(), &got);
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            // Zero channels means no format has been seen yet, so the first report is accepted, as
            // is a later one that repeats the same values.
            if (out.channels != 0 && (rate != out.sampleRate || channels != out.channels)) {
                error = "the stream changes format part way";
                return false;
            }
            out.sampleRate = rate;
            out.channels = channels;
        }
        // Copy before looking at the status, because the final read can deliver samples together
        // with its end status.
        if (got > 0) {
            const std::size_t before = out.samples.size();
            out.samples.resize(before + got / sizeof(float));
            std::memcpy(out.samples.data() + before, buffer.data(), got / sizeof(float) * sizeof(float));
        }
        // All the input was fed up front, so a request for more data means the end, just as done
        // does.
        if (status == MPG123_NEED_MORE || status == MPG123_DONE) break;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
            error = std::string("libmpg123: ") + mpg123_strerror(handle.get());
            return false;
        }
    }
    if (out.channels == 0 || out.samples.empty()) {
        error = "no audio frames found";
        return false;
    }
    return true;
}

}  // namespace assetgen::sound
