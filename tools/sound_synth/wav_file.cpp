/*
 * Builds a whole WAV file in memory, a 44-byte header and then 16-bit little-endian mono samples,
 * and writes it in one call. The Put helpers append to one byte vector, so the order of the calls
 * is the file layout.
 */
#include "tools/sound_synth/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace sound_synth {
namespace {

void PutLittleEndian(std::vector<char>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sample_rate) {
  const auto data_bytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<char> out;
  out.reserve(44 + data_bytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 bytes plus the data.
  PutLittleEndian(out, 36 + data_bytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLittleEndian(out, 16, 4);  // format block size
  PutLittleEndian(out, 1, 2);   // PCM
  PutLittleEndian(out, 1, 2);   // mono
  PutLittleEndian(out, static_cast<uint32_t>(sample_rate), 4);
  PutLittleEndian(out, static_cast<uint32_t>(sample_rate) * 2, 4);  // bytes per second
  PutLittleEndian(out, 2, 2);                                       // bytes per frame
  PutLittleEndian(out, 16, 2);                                      // bits per sample
  PutTag(out, "data");
  PutLittleEndian(out, data_bytes, 4);
  for (float sample : samples) {
    // Clamping before the scaling keeps the rounded value within -32767..32767, which fits
    // int16_t; 0.5 becomes 16384.
    const auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    PutLittleEndian(out, static_cast<uint16_t>(value), 2);
  }
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
  // A stream that failed to open stays failed through the write, so a missing directory gives
  // false here.
  return static_cast<bool>(stream);
}

}  // namespace sound_synth
