/*
 * Converts a rendered sound to 16-bit PCM, passes it to libmp3lame in chunks and collects the
 * bytes in one vector. The order is fixed: settings, lame_init_params, the chunks, the flush, and
 * last the Info frame, which is written over the first bytes of the output. On a failure after
 * encoding has begun, the vector keeps the partial stream.
 */
#include "tools/assetgen/sound/Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace assetgen::sound {
namespace {

struct LameDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

}  // namespace

bool Mp3Encoder::encode(const Sound& sound, int kbps, std::vector<unsigned char>& mp3, std::string& error) {
    mp3.clear();
    if (sound.frames() == 0) {
        error = "cannot encode an empty sound";
        return false;
    }
    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) {
        error = "libmp3lame could not start";
        return false;
    }
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_num_channels(lame.get(), sound.channels());
    lame_set_mode(lame.get(), sound.channels() == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame.get(), kbps);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_quality(lame.get(), 2);
    // Reserves the first frame of the stream for the Info frame, even at constant bit rate. The
    // overwrite at the end depends on that space being there.
    lame_set_bWriteVbrTag(lame.get(), 1);
    // With no automatic ID3 tag the output begins with the reserved frame, so the Info frame can
    // be copied to offset 0.
    lame_set_write_id3tag_automatic(lame.get(), 0);
    // Our samples are already levelled; lame must not rescale or low-pass by guesswork.
    lame_set_scale(lame.get(), 1.0f);
    if (lame_init_params(lame.get()) < 0) {
        error = "libmp3lame refused the settings (" + std::to_string(kbps) + " kbps, " +
                std::to_string(sound.channels()) + " channels)";
        return false;
    }

    // lame wants 16-bit input per channel; round to nearest, never past full scale.
    const std::size_t frames = sound.frames();
    std::vector<short> pcm(sound.samples().size());
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        const float s = std::clamp(sound.samples()[i], -1.f, 1.f);
        // Scaling by 32767 keeps both ends within a short: 1.0 gives 32767, -1.0 gives -32767, and
        // 0.5 gives 16383.5, which rounds to 16384.
        pcm[i] = static_cast<short>(std::lround(s * 32767.f));
    }

    constexpr std::size_t kChunk = 8192;
    // lame's worst case for one call is 1.25 bytes per sample plus 7200, here 10240 + 7200 = 17440
    // bytes.
    std::vector<unsigned char> chunk(kChunk * 5 / 4 + 7200);
    // Counts frames, not single samples: 20000 frames go in as 8192, 8192 and 3616.
    for (std::size_t start = 0; start < frames; start += kChunk) {
        const int n = static_cast<int>(std::min(kChunk, frames - start));
        int bytes = 0;
        if (sound.channels() == 1) {
            bytes = lame_encode_buffer(lame.get(), pcm.data() + start, nullptr, n, chunk.data(),
                                       static_cast<int>(chunk.size()));
        } else {
            // Interleaved data holds two samples per frame, so the offset doubles while n stays a
            // count per channel.
            bytes = lame_encode_buffer_interleaved(lame.get(), pcm.data() + start * 2, n, chunk.data(),
                                                   static_cast<int>(chunk.size()));
        }
        if (bytes < 0) {
            error = "libmp3lame failed while encoding (code " + std::to_string(bytes) + ")";
            return false;
        }
        mp3.insert(mp3.end(), chunk.begin(), chunk.begin() + bytes);
    }
    // lame holds back samples between calls; without the flush the end of the sound would be lost.
    const int tail = lame_encode_flush(lame.get(), chunk.data(), static_cast<int>(chunk.size()));
    if (tail < 0) {
        error = "libmp3lame failed while flushing (code " + std::to_string(tail) + ")";
        return false;
    }
    mp3.insert(mp3.end(), chunk.begin(), chunk.begin() + tail);

    // The first frame written was a placeholder for the Info frame; fill it in now that
    // the length and padding are known.
    std::vector<unsigned char> info(8192);
    const std::size_t infoBytes = lame_get_lametag_frame(lame.get(), info.data(), info.size());
    // The size check keeps the copy below inside the encoded data, which it overwrites without
    // changing the length.
    if (infoBytes == 0 || infoBytes > mp3.size()) {
        error = "libmp3lame gave no Info frame";
        return false;
    }
    std::copy(info.begin(), info.begin() + static_cast<std::ptrdiff_t>(infoBytes), mp3.begin());
    return true;
}

}  // namespace assetgen::sound
