/*
 * Saves and loads mono 16-bit PCM samples as RIFF/WAVE files. Writing emits a fixed 44-byte header
 * and then the samples; reading loads the whole file into memory and walks its chunks until it
 * reaches the sample data. Both directions assemble integers byte by byte, low byte first, so the
 * result does not depend on the host's byte order. Failures are thrown as runtime_error with the
 * path in front.
 */
#include "tools/synth/Wav.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "tools/synth/Dsp.h"

namespace talvenor::tools {
namespace {

void Put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
}
void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
uint32_t Get32(const unsigned char* p) {
    // The top byte is widened to unsigned first, because shifting a value of 128 or more by 24
    // would reach the sign bit of an int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Get16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

void WriteWav(const std::string& path, const std::vector<int16_t>& samples, int rate) {
    // Written beside the target and renamed, so an interrupted build never leaves half a file.
    const std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary);
        if (!out) throw std::runtime_error(path + ": cannot write");
        const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
        out.write("RIFF", 4);
        // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8
        // for the data header make 36, plus the samples.
        Put32(out, 36 + bytes);
        out.write("WAVEfmt ", 8);
        Put32(out, 16);
        Put16(out, 1);
        Put16(out, 1);
        Put32(out, static_cast<uint32_t>(rate));
        Put32(out, static_cast<uint32_t>(rate * 2));
        Put16(out, 2);
        Put16(out, 16);
        out.write("data", 4);
        Put32(out, bytes);
        for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
        if (!out) throw std::runtime_error(path + ": write failed");
    }
    // The block above has ended, so the stream is flushed and closed before the rename.
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
        throw std::runtime_error(path + ": cannot rename");
}

std::vector<int16_t> ReadWav(const std::string& path, int* rate) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open");
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    if (d.size() < 44 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4))
        throw std::runtime_error(path + ": not a WAV file");
    // Chunks start after the 12-byte RIFF header. In a file from WriteWav, fmt sits at 12 and data
    // at 12 + 8 + 16 = 36, with samples from 44.
    size_t pos = 12;
    bool fmtOk = false;
    while (pos + 8 <= d.size()) {
        const uint32_t size = Get32(&d[pos + 4]);
        if (!std::memcmp(&d[pos], "fmt ", 4) && size >= 16) {
            const uint32_t r = Get32(&d[pos + 12]);
            fmtOk = Get16(&d[pos + 8]) == 1 && Get16(&d[pos + 10]) == 1 &&
                    (r == kSampleRate || r == kSampleRate / 2) && Get16(&d[pos + 22]) == 16;
            if (rate) *rate = static_cast<int>(r);
        } else if (!std::memcmp(&d[pos], "data", 4)) {
            // A fmt chunk that passed the check must come before the data.
            if (!fmtOk) throw std::runtime_error(path + ": not mono 16-bit 44.1 or 22.05 kHz PCM");
            if (pos + 8 + size > d.size()) throw std::runtime_error(path + ": truncated");
            std::vector<int16_t> s(size / 2);
            for (size_t i = 0; i < s.size(); ++i)
                s[i] = static_cast<int16_t>(Get16(&d[pos + 8 + 2 * i]));
            return s;
        }
        // Chunks are padded to even length and the size field omits the pad byte, so a size of 5
        // advances 14 bytes.
        pos += 8 + size + (size & 1);
    }
    throw std::runtime_error(path + ": no data chunk");
}

}  // namespace talvenor::tools
