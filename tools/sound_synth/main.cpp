// sound_synth OUT_DIR NAME...: writes OUT_DIR/NAME.wav for every named effect.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/sound_synth/effects.h"
#include "tools/sound_synth/synth.h"
#include "tools/sound_synth/wav_file.h"

// Effects are made and written one by one in argument order, so a failure leaves the earlier files
// on disk. The exit code is 2 for bad usage and 1 for an unknown name or a failed write.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT_DIR NAME...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out_dir(argv[1]);
  std::error_code ec;
  // The error_code form does not throw; a directory that could not be made shows up as a failed
  // WriteWav.
  std::filesystem::create_directories(out_dir, ec);
  for (int i = 2; i < argc; ++i) {
    const std::string name(argv[i]);
    const auto samples = sound_synth::Synthesise(name);
    if (!samples) {
      std::fprintf(stderr, "sound_synth: no recipe for \"%s\"\n", name.c_str());
      return 1;
    }
    if (!sound_synth::WriteWav(out_dir / (name + ".wav"), *samples, sound_synth::kSampleRate)) {
      std::fprintf(stderr, "sound_synth: cannot write %s.wav in %s\n", name.c_str(), out_dir.string().c_str());
      return 1;
    }
  }
  return 0;
}
