/*
 * Converts between WAV bytes and float samples in the range -1 to 1. Decode first walks the
 * chunks, noting the format fields and where the sample data lies, and converts only once both are
 * known and supported. The output buffer is not touched before those checks pass, so a failed call
 * leaves it as it was. Encode builds a fixed 44-byte header followed by 16-bit samples, and Write
 * passes that result to the atomic file writer.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/storage/AtomicFile.h"

namespace engine {

float SampleBuffer::Peak() const {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

namespace {

std::uint32_t Read32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24); }
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WavFile::Decode(const std::vector<std::uint8_t>& bytes, SampleBuffer& out, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  int format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  // Chunks may come in any order and unknown ones are skipped; if a kind repeats, the last one
  // wins.
  while (pos + 8 <= bytes.size()) {
    std::string_view tag(reinterpret_cast<const char*>(bytes.data() + pos), 4);
    size_t size = Read32(bytes.data() + pos + 4);
    size_t body = pos + 8;
    if (size > bytes.size() - body) size = bytes.size() - body;  // tolerate a truncated last chunk
    if (tag == "fmt ") {
      if (size < 16) {
        error = "format chunk too short";
        return false;
      }
      format = Read16(bytes.data() + body);
      channels = Read16(bytes.data() + body + 2);
      rate = Read32(bytes.data() + body + 4);
      bits = Read16(bytes.data() + body + 14);
      // The extensible form keeps the real format code in the first two bytes of its sub-format
      // field, at offset 24, hence the minimum size of 26.
      if (format == 0xFFFE && size >= 26) format = Read16(bytes.data() + body + 24);  // extensible
    } else if (tag == "data") {
      data = bytes.data() + body;
      dataSize = size;
    }
    // Chunks are padded to an even length and the pad byte is not counted in size: a 5-byte body
    // moves on by 6.
    pos = body + size + (size & 1);
  }
  if (channels <= 0 || rate == 0) {
    error = "no format chunk";
    return false;
  }
  if (!data) {
    error = "no data chunk";
    return false;
  }
  bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool flt = format == 3 && bits == 32;
  if (!pcm && !flt) {
    error = "unsupported sample format";
    return false;
  }
  size_t bytesPerSample = static_cast<size_t>(bits / 8);
  size_t count = dataSize / bytesPerSample;
  // Drops an incomplete last frame, so every channel has the same number of samples: 7 stereo
  // samples become 6.
  count -= count % static_cast<size_t>(channels);
  out.samples.resize(count);
  out.channels = channels;
  out.sampleRate = static_cast<int>(rate);
  for (size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = data + i * bytesPerSample;
    float v;
    if (flt) {
      std::uint32_t u = Read32(p);
      std::memcpy(&v, &u, 4);
    } else if (bits == 8) {
      // 8-bit samples are unsigned with silence at 128, so 0 gives -1 and 255 gives about 0.992.
      v = (static_cast<int>(p[0]) - 128) / 128.0f;
    } else if (bits == 16) {
      v = static_cast<std::int16_t>(Read16(p)) / 32768.0f;
    } else if (bits == 24) {
      // The three bytes fill the top of the word, so the shift back down extends the sign: FF FF
      // FF becomes -1, not 16777215.
      std::int32_t s = static_cast<std::int32_t>((p[0] << 8) | (p[1] << 16) | (std::uint32_t{p[2]} << 24)) >> 8;
      v = s / 8388608.0f;
    } else {
      v = static_cast<std::int32_t>(Read32(p)) / 2147483648.0f;
    }
    out.samples[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  }
  return true;
}

std::vector<std::uint8_t> WavFile::Encode(const SampleBuffer& buffer) {
  std::vector<std::uint8_t> out;
  std::uint32_t dataBytes = static_cast<std::uint32_t>(buffer.samples.size() * 2);
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts everything after this field: 4 for the WAVE tag, 24 for the format chunk, 8 for the
  // data header, then the samples.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(buffer.channels));
  Put32(out, static_cast<std::uint32_t>(buffer.sampleRate));
  Put32(out, static_cast<std::uint32_t>(buffer.sampleRate * buffer.channels * 2));
  Put16(out, static_cast<std::uint16_t>(buffer.channels * 2));
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float s : buffer.samples) {
    float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    // Scaling by 32767 keeps +1 within 16 bits; 0.5 becomes 16383.5, which rounds to 16384.
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
  }
  return out;
}

bool WavFile::Write(const std::filesystem::path& path, const SampleBuffer& buffer, std::string* error) {
  std::vector<std::uint8_t> bytes = Encode(buffer);
  return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace engine
