#pragma once
// 16-bit mono PCM WAV files.
#include <filesystem>
#include <vector>

namespace sound_synth {

// Samples in -1..1 (clipped beyond); false when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sample_rate);

}  // namespace sound_synth
