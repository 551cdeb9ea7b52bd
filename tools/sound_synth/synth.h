#pragma once
// The few building blocks the effects are made of: gliding tones and filtered noise,
// each with an attack and an exponential decay, mixed into one buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound_synth {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square };

struct Tone {
  float start = 0;      // seconds
  float duration = 0.1f;
  float freq_from = 440, freq_to = 440;  // Hz, glides exponentially
  Wave wave = Wave::Sine;
  float amplitude = 0.5f;
  float attack = 0.005f;  // seconds to full amplitude
  float decay = 0.1f;     // seconds for the level to fall to about a third
  float vibrato_hz = 0, vibrato_depth = 0;  // depth as a fraction of the frequency
  float overtone = 0;     // level of the second harmonic
};

struct Noise {
  float start = 0;
  float duration = 0.1f;
  float band_from = 1000, band_to = 1000;  // band-pass centre, Hz
  float amplitude = 0.5f;
  float attack = 0.002f;
  float decay = 0.05f;
};

class Mix {
 public:
  explicit Mix(uint32_t seed) : noise_state_(seed == 0 ? 1 : seed) {}
  void Add(const Tone& tone);
  void Add(const Noise& noise);
  // Scales the loudest sample to peak; players set the volume.
  std::vector<float> Finish(float peak = 0.9f);

  // A deterministic number in 0..1 for effects that vary a little between takes.
  float Random();

 private:
  float* Span(float start, float duration, size_t& count);
  float Envelope(float t, float duration, float attack, float decay) const;

  std::vector<float> samples_;
  uint32_t noise_state_;
};

}  // namespace sound_synth
