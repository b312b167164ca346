#pragma once
// File decoders behind AudioClip. Each fills a DecodedSound or says in `error` what is wrong with
// the file, in words a content author can act on.
#include <string>
#include <vector>

namespace oto::audio_decode {

struct DecodedSound {
    int channels = 0;
    int frequency = 0;
    std::vector<float> data;  // interleaved, -1..1
};

bool decodeWav(const std::string& bytes, DecodedSound& out, std::string& error);
bool decodeOggVorbis(const std::string& bytes, DecodedSound& out, std::string& error);

}  // namespace oto::audio_decode
