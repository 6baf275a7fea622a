#pragma once

// Sound fixtures made by the tests: WAV files written field by field, Ogg Vorbis encoded with
// libvorbisenc, a temporary folder, a capture of console lines and fatal reports.

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Report.h"
#include "support/TempFolder.h"

namespace sound_test {

using orvotest::TempFolder;

inline void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

struct WavSpec {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    std::string extra;  // bytes after the 16-byte format, with their size word, for non-PCM
};

inline std::string Chunk(const std::string& id, const std::string& body, uint32_t declared) {
    std::string out = id;
    Put32(out, declared);
    out += body;
    if (body.size() & 1) out += '\0';
    return out;
}

inline std::string FmtBody(const WavSpec& spec) {
    std::string fmt;
    const uint16_t align = static_cast<uint16_t>(spec.channels * spec.bits / 8);
    Put16(fmt, spec.tag);
    Put16(fmt, spec.channels);
    Put32(fmt, spec.rate);
    Put32(fmt, spec.rate * align);
    Put16(fmt, align);
    Put16(fmt, spec.bits);
    fmt += spec.extra;
    return fmt;
}

// A whole RIFF WAVE image around the given PCM bytes.
inline std::string MakeWav(const WavSpec& spec, const std::string& pcm) {
    const std::string fmt = FmtBody(spec);
    std::string body = "WAVE" + Chunk("fmt ", fmt, static_cast<uint32_t>(fmt.size())) +
                       Chunk("LIST", "abc", 3) + Chunk("data", pcm, static_cast<uint32_t>(pcm.size()));
    std::string out = "RIFF";
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

// 16-bit samples as little-endian bytes.
inline std::string Pcm16(const std::vector<int16_t>& samples) {
    std::string out;
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

// frames of a ramp: sample i (per channel) is (i * step) wrapped into 16 bits.
inline std::vector<int16_t> Ramp(unsigned frames, int channels, int step = 7) {
    std::vector<int16_t> out;
    for (unsigned i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) out.push_back(static_cast<int16_t>((i * step + c * 1000) % 30000));
    return out;
}

// Ogg Vorbis of a sine at the given rate and channel count; with smallPages every packet gets a
// page of its own.
inline std::string MakeOgg(int channels, int rate, unsigned frames, bool smallPages = false) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) throw std::runtime_error("vorbis init");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    std::string out;
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) {
        out.append(reinterpret_cast<char*>(page.header), page.header_len);
        out.append(reinterpret_cast<char*>(page.body), page.body_len);
    }
    unsigned done = 0;
    bool eos = false;
    while (!eos) {
        const unsigned n = std::min(1024u, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (unsigned i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = 0.5f * static_cast<float>(std::sin((done + i) * 0.05));
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && (smallPages ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page))) {
                    out.append(reinterpret_cast<char*>(page.header), page.header_len);
                    out.append(reinterpret_cast<char*>(page.body), page.body_len);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// The Ogg image with one byte of a page in its middle spoiled: that page fails its check and
// the decoded sound comes out shorter than the stream says.
inline std::string DamageOggMiddle(std::string ogg) {
    std::vector<size_t> pages;
    for (size_t at = ogg.find("OggS"); at != std::string::npos; at = ogg.find("OggS", at + 4))
        pages.push_back(at);
    if (pages.size() < 5) throw std::runtime_error("too few pages to damage one in the middle");
    const size_t page = pages[pages.size() / 2];
    const size_t segments = static_cast<unsigned char>(ogg[page + 26]);
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(ogg[page + 27 + i]);
    ogg[page + 27 + segments + body / 2] ^= 0x55;
    return ogg;
}

// Installs a fake clock that stands still unless a test moves it, so that the headless output's
// timer pulls nothing by itself and a test that pulls the mixer by hand sees every frame.
struct HeldTime {
    platform::FakeClock clock{1000000};
    platform::ScopedSystemClock scoped{clock};
};

struct FatalReport : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Console lines and message boxes of a test; a fatal report throws FatalReport.
class SoundCapture {
public:
    SoundCapture() : m_fatal([](std::string_view text) { throw FatalReport(std::string(text)); }) {}
    bool Printed(const std::string& text) const {
        return m_capture.DebugOutputText().find(text) != std::string::npos;
    }
    size_t Count(const std::string& text) const {
        const std::string all = m_capture.DebugOutputText();
        size_t n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
        return n;
    }
    size_t Boxes() const { return m_capture.Boxes().size(); }
    std::string Text() const { return m_capture.DebugOutputText(); }

private:
    platform::ReportCapture m_capture;
    platform::ScopedFatalErrorHandler m_fatal;
};

}  // namespace sound_test
