// Clips: WAV files of every sample format we accept, broken WAV files (each must say what is wrong),
// Ogg Vorbis, clips made in code, and clip fields in scene files.
#include <fstream>

#include "platform/core/resources.h"
#include "platform/core/scene_loader.h"
#include "tests/platform/audio/audio_test_support.h"

#include <vorbis/vorbisenc.h>

namespace oto::test {
namespace {

// Low byte first, as WAV fields need on whatever machine runs the test. Bits above the low 16 are
// dropped. The brace list gives the string its length, so zero bytes survive in it.
std::string le16(uint32_t v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}
// Takes a sample as its 24-bit two's complement pattern: 0xC00000 stands for -0x400000 and becomes
// the bytes 00 00 C0.
std::string le24(uint32_t v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF)};
}
std::string le32(uint32_t v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}

// With sizeField left at -1 the header states the true body size. A value of 0 or more is written
// as it stands, so a test can claim 1000 bytes over a body of 4.
std::string chunk(const std::string& id, const std::string& body, int64_t sizeField = -1) {
    std::string c = id + le32(uint32_t(sizeField < 0 ? int64_t(body.size()) : sizeField)) + body;
    // RIFF chunks start on even offsets, so an odd body gets one zero byte that the size field
    // does not count: "abc" is stored as 4 bytes under a size of 3. Without it the chunk after it
    // would be misaligned.
    if (body.size() % 2)
        c += '\0';
    return c;
}

// The block size is derived unless given: 2 channels of 16 bits make 4 bytes a frame. Cases where
// the division fails pass their own, as 12 bits in mono would come out as 12 / 8 = 1 and zero
// channels as 0. The same value feeds the byte rate, so the two fields agree.
std::string fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int blockAlign = -1) {
    uint16_t align = blockAlign < 0 ? uint16_t(channels * bits / 8) : uint16_t(blockAlign);
    return chunk("fmt ",
                 le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits));
}

// The extensible layout puts 0xFFFE in the tag field and moves the real format tag into the first
// two bytes of a GUID at the end of the chunk.
std::string fmtExtensible(uint16_t subTag, uint16_t channels, uint32_t rate, uint16_t bits) {
    uint16_t align = uint16_t(channels * bits / 8);
    // The explicit length is needed because the bytes contain zeros; built from the literal alone
    // the string would end up empty.
    std::string guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    // The 22 counts the extension bytes after it: 2 for the valid bits, 4 for the channel mask and
    // 16 for the GUID, which is the 2-byte sub tag plus the 14-byte tail.
    return chunk("fmt ", le16(0xFFFE) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) +
                             le16(bits) + le16(22) + le16(bits) + le32(channels == 2 ? 3 : 4) + le16(subTag) +
                             guidTail);
}

// The RIFF size covers "WAVE" and the chunks but not the 8 bytes of "RIFF" and the size itself,
// hence the 4.
std::string riff(const std::string& chunks) {
    return "RIFF" + le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

// Copies the bit pattern instead of converting the value, then writes it little-endian: 0.25f is
// 0x3E800000 and gives 00 00 80 3E.
std::string floatBytes(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return le32(u);
}

// An Ogg Vorbis file of `data` (interleaved), encoded here with libvorbisenc.
std::string encodeOgg(const std::vector<float>& data, int channels, int rate) {
    std::string out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    EXPECT_EQ(vorbis_encode_init_vbr(&vi, channels, rate, 0.5f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The serial number only has to be the same for the whole stream; with a single stream in the
    // file its value does not matter.
    ogg_stream_init(&os, 7);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // A page points into memory that the stream owns and reuses, so its bytes are copied out
    // before the next call on the stream.
    auto append = [&] {
        out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    };
    // Flushing forces the three header packets out now, because Vorbis wants the audio to begin on
    // a fresh page. Using pageout here could leave headers waiting and share their last page with
    // audio.
    while (ogg_stream_flush(&os, &page))
        append();

    // Moves whatever the encoder has ready through its stages: analysed block, bitrate manager,
    // packet, page. It runs after each write, and pageout hands over a page only once enough data
    // has gathered, so some calls append nothing.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page))
                    append();
            }
        }
    };
    // Frames, not floats: 2000 interleaved stereo values are 1000 frames. Floats left over from an
    // incomplete frame would not be encoded.
    const int frames = int(data.size()) / channels;
    for (int start = 0; start < frames; start += 1024) {
        const int n = std::min(1024, frames - start);
        // libvorbis wants one array per channel, so the loop below takes the interleaved input
        // apart. The buffer belongs to the encoder and is valid for this write, so it is fetched
        // again for the next block.
        float** buffer = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = data[size_t((start + i) * channels + c)];
        vorbis_analysis_wrote(&vd, n);
        drain();
    }
    // A count of zero tells the encoder that no more input follows. The drain after it is needed
    // to get the last blocks, which the encoder holds back until then.
    vorbis_analysis_wrote(&vd, 0);  // the end of the stream
    drain();
    while (ogg_stream_flush(&os, &page))
        append();
    // The block and the analysis state refer to the info struct, so they are cleared first and the
    // info last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

using ClipTest = AudioTest;

// Binary mode keeps 0x0A bytes in samples from being turned into line ends on Windows. The stream
// is a temporary, so the file is flushed and closed when the statement ends and can be loaded at
// once. The target directory must exist, since ofstream creates none.
void writeAsset(const std::string& relative, const std::string& bytes) {
    std::ofstream(AudioTest::assetsDir() + "/" + relative, std::ios::binary) << bytes;
}

TEST_F(ClipTest, WavSampleFormatsDecodeToTheSameScale) {
    struct Case {
        const char* what;
        std::string file;
        int channels, rate;
        std::vector<float> samples;
    };
    // Integer samples are divided by their half range, so formats meet at the same floats: 16384 /
    // 32768, 0x400000 / 0x800000 and 0x40000000 / 0x80000000 are all 0.5. 8-bit data is unsigned
    // around 128, so 0xC0 gives (192 - 128) / 128 = 0.5. The positive end stops just short of 1.
    // In the partial frame case 6 bytes hold one 4-byte stereo frame and 2 bytes that are dropped.
    const Case cases[] = {
        {"16-bit mono",
         riff(fmt(1, 1, 22050, 16) + chunk("data", le16(0) + le16(16384) + le16(0x8000) + le16(0x7FFF))),
         1,
         22050,
         {0, 0.5f, -1, 32767 / 32768.0f}},
        {"8-bit mono (unsigned)",
         riff(fmt(1, 1, 8000, 8) + chunk("data", std::string("\x80\xC0\x00\xFF", 4))),
         1,
         8000,
         {0, 0.5f, -1, 127 / 128.0f}},
        {"24-bit stereo",
         riff(fmt(1, 2, 48000, 24) + chunk("data", le24(0x400000) + le24(0xC00000))),
         2,
         48000,
         {0.5f, -0.5f}},
        {"32-bit PCM mono",
         riff(fmt(1, 1, 44100, 32) + chunk("data", le32(0x40000000) + le32(0xC0000000))),
         1,
         44100,
         {0.5f, -0.5f}},
        {"32-bit float stereo",
         riff(fmt(3, 2, 44100, 32) + chunk("data", floatBytes(0.25f) + floatBytes(-0.75f))),
         2,
         44100,
         {0.25f, -0.75f}},
        {"extensible 16-bit stereo",
         riff(fmtExtensible(1, 2, 44100, 16) + chunk("data", le16(16384) + le16(0xC000))),
         2,
         44100,
         {0.5f, -0.5f}},
        {"odd-sized chunk before the data, padded",
         riff(chunk("LIST", "abc") + fmt(1, 1, 44100, 16) + chunk("data", le16(16384))),
         1,
         44100,
         {0.5f}},
        {"a partial frame at the end is dropped",
         riff(fmt(1, 2, 44100, 16) + chunk("data", le16(16384) + le16(16384) + le16(1))),
         2,
         44100,
         {0.5f, 0.5f}},
        {"a NaN in float data becomes silence",
         riff(fmt(3, 1, 44100, 32) + chunk("data", le32(0x7FC00000) + floatBytes(0.5f))),
         1,
         44100,
         {0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto clip = AudioClip::decode(c.file, "test", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        // samples() counts per channel: the 24-bit stereo case has two values, which is one
        // sample.
        EXPECT_EQ(clip->samples(), int(c.samples.size()) / c.channels);
        EXPECT_FLOAT_EQ(clip->length(), float(clip->samples()) / float(c.rate));
        // An assertion, because the loop below indexes the data by the expected size.
        ASSERT_EQ(clip->data().size(), c.samples.size());
        for (size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_NEAR(clip->data()[i], c.samples[i], 1e-6) << i;
    }
}

TEST_F(ClipTest, BrokenWavFilesSayWhatIsWrong) {
    // Two 16-bit mono samples, 4 bytes. Cases add bytes where their format needs a whole frame,
    // such as 6 for three channels or 8 for a 64-bit float, so that the intended fault is the one
    // reported.
    const std::string pcm = le16(1000) + le16(2000);
    struct Case {
        const char* what;
        std::string file;
        const char* error;
    };
    const Case cases[] = {
        {"not a sound file", "hello, world", "not a WAV or Ogg Vorbis file"},
        {"empty file", "", "not a WAV or Ogg Vorbis file"},
        {"RIFF but not WAVE", "RIFF" + le32(4) + "AVI ", "no RIFF/WAVE header"},
        {"data cut short", riff(fmt(1, 1, 44100, 16) + chunk("data", pcm, 1000)).substr(0, 52), "cut short"},
        {"chunk past the end", riff(fmt(1, 1, 44100, 16) + chunk("LIST", "ab", 500)), "runs past the end"},
        {"no format chunk", riff(chunk("data", pcm)), "no 'fmt ' chunk"},
        {"no data chunk", riff(fmt(1, 1, 44100, 16)), "no 'data' chunk"},
        {"format chunk too short", riff(chunk("fmt ", le16(1) + le16(1)) + chunk("data", pcm)), "too short"},
        {"three channels", riff(fmt(1, 3, 44100, 16) + chunk("data", pcm + le16(0))), "3 channels"},
        {"no channels", riff(fmt(1, 0, 44100, 16, 2) + chunk("data", pcm)), "0 channels"},
        {"12-bit samples", riff(fmt(1, 1, 44100, 12, 2) + chunk("data", pcm)), "not supported"},
        {"64-bit float", riff(fmt(3, 1, 44100, 64) + chunk("data", pcm + pcm)), "not supported"},
        {"a-law", riff(fmt(6, 1, 8000, 8) + chunk("data", pcm)), "not supported"},
        {"block size wrong", riff(fmt(1, 2, 44100, 16, 2) + chunk("data", pcm)), "block size"},
        {"sample rate 0", riff(fmt(1, 1, 0, 16) + chunk("data", pcm)), "sample rate 0"},
        {"empty data", riff(fmt(1, 1, 44100, 16) + chunk("data", "")), "holds no samples"},
        {"damaged Ogg", "OggS" + std::string(200, 'x'), "not a readable Ogg Vorbis stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(AudioClip::decode(c.file, "test", error));
        // Looks for a fragment, so the rest of the message may be reworded freely.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(ClipTest, LoadingNamesTheFileThatFailed) {
    writeAsset("sounds/beep.wav", riff(fmt(1, 1, 44100, 16) + chunk("data", le16(16384) + le16(0))));
    // A valid header and format chunk with no data chunk after it, so opening the file works and
    // decoding it fails.
    writeAsset("sounds/broken.wav", riff(fmt(1, 1, 44100, 16)));

    auto beep = Resources::Load<AudioClip>("sounds/beep.wav");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->name(), "beep");
    EXPECT_EQ(beep->samples(), 2);
    // Compares the pointers: the second load of a path must give back the same clip object, not an
    // equal copy.
    EXPECT_EQ(Resources::Load<AudioClip>("sounds/beep.wav"), beep) << "loaded once";

    EXPECT_FALSE(Resources::Load<AudioClip>("sounds/broken.wav"));
    EXPECT_TRUE(Log::contains("sounds/broken.wav", LogLevel::Error));
    EXPECT_TRUE(Log::contains("no 'data' chunk", LogLevel::Error));
    EXPECT_FALSE(Resources::Load<AudioClip>("sounds/missing.wav"));
    EXPECT_TRUE(Log::contains("sounds/missing.wav", LogLevel::Error));
    EXPECT_TRUE(Log::contains("file not found", LogLevel::Error));
}

TEST_F(ClipTest, OggVorbisDecodesToTheTone) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const int frames = kRate;  // 1 s
        std::vector<float> data(size_t(frames * channels));
        // The second channel has half the amplitude of the first, so swapped or mixed channels
        // would show up in the levels measured below.
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                data[size_t(i * channels + c)] =
                    (c == 0 ? 0.5f : 0.25f) * float(std::sin(kTwoPi * 440 * i / kRate));
        const std::string file = encodeOgg(data, channels, kRate);
        ASSERT_GT(file.size(), 100u);
        // The channel count goes into the file name because loads are shared by path; one name for
        // both rounds could give the second round the mono clip.
        writeAsset("sounds/tone" + std::to_string(channels) + ".ogg", file);

        auto clip = Resources::Load<AudioClip>("sounds/tone" + std::to_string(channels) + ".ogg");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), channels);
        EXPECT_EQ(clip->frequency(), kRate);
        // The count must be exact although Vorbis works in blocks; it depends on encodeOgg marking
        // the end of the stream.
        EXPECT_EQ(clip->samples(), frames);
        std::vector<float> first(size_t(clip->samples())), second(first.size());
        for (size_t i = 0; i < first.size(); ++i) {
            first[i] = clip->data()[i * size_t(channels)];
            if (channels == 2)
                second[i] = clip->data()[i * 2 + 1];
        }
        EXPECT_NEAR(toneFrequency(first), 440, 0.5);
        // A sine of amplitude A has an RMS of A / sqrt(2), here about 0.354 and 0.177 for the
        // second channel. The tolerance leaves room for lossy coding.
        EXPECT_NEAR(rms(first), 0.5 / std::sqrt(2.0), 0.01);
        if (channels == 2) {
            EXPECT_NEAR(rms(second), 0.25 / std::sqrt(2.0), 0.01);
        }
    }
}

TEST_F(ClipTest, ClipsMadeInCode) {
    // 4 samples of 2 channels need 8 floats but 4 are given, so the rest must be filled with
    // zeros, and the NaN in third place must become 0.
    auto clip = AudioClip::Create("blip", 4, 2, 22050, {0.1f, 0.2f, NAN, 0.4f});
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "blip");
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 4.0f / 22050);
    EXPECT_EQ(clip->data(), (std::vector<float>{0.1f, 0.2f, 0, 0.4f, 0, 0, 0, 0})) << "padded, NaN silenced";
    EXPECT_EQ(AudioClip::findCreated(clip->id()), clip);
    const uint64_t id = clip->id();
    // Drops the test's reference, after which the lookup must fail: the registry of created clips
    // does not keep a clip alive by itself.
    clip.reset();
    EXPECT_FALSE(AudioClip::findCreated(id));

    struct Bad {
        int samples, channels, frequency;
        const char* error;
    };
    for (Bad b : {Bad{10, 3, 44100, "3 channels"}, Bad{10, 0, 44100, "0 channels"}, Bad{10, 1, 500, "500 Hz"},
                  Bad{10, 1, 400000, "400000 Hz"}, Bad{0, 1, 44100, "at least one sample"}}) {
        // A refused clip comes back null with the reason in the log. The empty data is no fault in
        // itself, since short data is padded.
        EXPECT_FALSE(AudioClip::Create("bad", b.samples, b.channels, b.frequency, {}));
        EXPECT_TRUE(Log::contains(b.error, LogLevel::Error)) << b.error;
    }
}

TEST_F(ClipTest, SceneFilesNameClipsByPath) {
    // 882 bytes are 441 samples of 16 bits, or 10 ms at 44100 Hz.
    writeAsset("sounds/horn.wav", riff(fmt(1, 1, 44100, 16) + chunk("data", std::string(882, '\x10'))));
    Json scene = Json::parse(R"({"objects": [
        {"name": "Car", "components": [{"type": "AudioSource", "clip": "sounds/horn.wav", "playOnAwake": true}]}
    ]})");
    ASSERT_TRUE(engine->loadSceneFromJson(scene, "clip_scene.json"));
    AudioSource* s = GameObject::Find("Car")->GetComponent<AudioSource>();
    ASSERT_TRUE(s->clip);
    EXPECT_EQ(s->clip->name(), "horn");
    // Checked before a frame has run, so loading the scene must itself start the source.
    EXPECT_TRUE(s->isPlaying()) << "playOnAwake";
    Json dump = SceneLoader::dumpComponents(*s->gameObject());
    // The dump writes the clip as the path it was loaded from, so a dumped scene can name it
    // again.
    EXPECT_EQ(dump[0]["fields"]["clip"], "sounds/horn.wav");
    GameObject* clone = Instantiate(s->gameObject());
    EXPECT_EQ(clone->GetComponent<AudioSource>()->clip, s->clip);

    struct Bad {
        Json clip;
        const char* error;
    };
    // Three ways a clip field can fail: a path with no file, a value of the wrong type, and an
    // object whose id matches no living clip.
    for (const Bad& b : {Bad{"sounds/none.wav", "sounds/none.wav"}, Bad{42, "expected the path of a sound"},
                         Bad{Json{{"id", 999999}}, "no longer exists"}}) {
        // Without clearing, messages from the case before could satisfy the checks on the scene
        // name and "clip".
        Log::clear();
        Json badScene = {
            {"objects",
             Json::array({{{"name", "Car"},
                           {"components", Json::array({{{"type", "AudioSource"}, {"clip", b.clip}}})}}})}};
        EXPECT_FALSE(engine->loadSceneFromJson(badScene, "bad_scene.json"));
        EXPECT_TRUE(Log::contains("bad_scene.json", LogLevel::Error));
        EXPECT_TRUE(Log::contains("clip", LogLevel::Error));
        EXPECT_TRUE(Log::contains(b.error, LogLevel::Error)) << b.error;
    }
}

}  // namespace
}  // namespace oto::test
