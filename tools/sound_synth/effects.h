#pragma once
// The recipes of the sound effects, by file name.
#include <optional>
#include <string_view>
#include <vector>

namespace sound_synth {

// The samples of the named effect at kSampleRate, or nothing for an unknown name.
std::optional<std::vector<float>> Synthesise(std::string_view name);

}  // namespace sound_synth
