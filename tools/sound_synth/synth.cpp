/*
 * Renders tones and noise into one growing buffer: each Add gets its stretch from Span and sums
 * into it a wave or filtered noise shaped by Envelope, so overlapping sounds simply add up. Noise
 * and callers of Random share one generator state, which makes the order of those calls part of
 * the result. Finish comes last, as it scales the samples and moves them out of the mix.
 */
#include "tools/sound_synth/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound_synth {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kEdgeFade = 0.004f;  // seconds; ends without a click

float Shape(Wave wave, float phase) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(phase);
    case Wave::Triangle:
      // asin(sin(phase)) runs in straight lines between -pi/2 and pi/2; the factor brings that to
      // -1..1.
      return 2.0f / std::numbers::pi_v<float> * std::asin(std::sin(phase));
    case Wave::Square:
      // Three odd harmonics: square-ish without harsh aliasing.
      return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
  }
  return 0;
}

}  // namespace

// The pointer holds only until the next call, since growing the buffer may move it. A negative
// start is moved to 0, not trimmed.
float* Mix::Span(float start, float duration, size_t& count) {
  const auto first = static_cast<size_t>(std::max(0.0f, start) * kSampleRate);
  count = static_cast<size_t>(std::max(0.0f, duration) * kSampleRate);
  if (samples_.size() < first + count) samples_.resize(first + count, 0.0f);
  return samples_.data() + first;
}

float Mix::Envelope(float t, float duration, float attack, float decay) const {
  // The decay counts from the end of the attack, where exp(0) = 1 meets the top of the ramp
  // without a step.
  float level = attack > 0 && t < attack ? t / attack : std::exp(-(t - attack) / std::max(decay, 1e-4f));
  const float left = duration - t;
  if (left < kEdgeFade) level *= std::max(0.0f, left / kEdgeFade);
  return level;
}

void Mix::Add(const Tone& tone) {
  size_t count = 0;
  float* out = Span(tone.start, tone.duration, count);
  float phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float progress = t / tone.duration;
    // Equal times give equal ratios: 1400 to 900 Hz passes about 1122 Hz halfway, not 1150. Both
    // ends must be above zero.
    float freq = tone.freq_from * std::pow(tone.freq_to / tone.freq_from, progress);
    freq *= 1.0f + tone.vibrato_depth * std::sin(kTwoPi * tone.vibrato_hz * t);
    // Phase is summed step by step because freq * t would jump whenever the frequency changes.
    phase += kTwoPi * freq / kSampleRate;
    const float value = Shape(tone.wave, phase) + tone.overtone * std::sin(2 * phase);
    out[i] += tone.amplitude * Envelope(t, tone.duration, tone.attack, tone.decay) * value;
  }
}

void Mix::Add(const Noise& noise) {
  size_t count = 0;
  float* out = Span(noise.start, noise.duration, count);
  // Chamberlin state-variable filter, band-pass output.
  float low = 0;
  float band = 0;
  constexpr float kDamping = 0.5f;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float centre = noise.band_from * std::pow(noise.band_to / noise.band_from, t / noise.duration);
    // The cap at a fifth of the sample rate, 8820 Hz, holds f to about 1.18; this filter turns
    // unstable when f grows too large.
    const float f = 2.0f * std::sin(std::numbers::pi_v<float> * std::min(centre, 0.2f * kSampleRate) / kSampleRate);
    const float input = Random() * 2.0f - 1.0f;
    low += f * band;
    const float high = input - low - kDamping * band;
    band += f * high;
    out[i] += noise.amplitude * Envelope(t, noise.duration, noise.attack, noise.decay) * band;
  }
}

float Mix::Random() {
  // xorshift32: the same effects on every build.
  noise_state_ ^= noise_state_ << 13;
  noise_state_ ^= noise_state_ >> 17;
  noise_state_ ^= noise_state_ << 5;
  // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
  return static_cast<float>(noise_state_ >> 8) / static_cast<float>(1u << 24);
}

std::vector<float> Mix::Finish(float peak) {
  float loudest = 0;
  for (float s : samples_) loudest = std::max(loudest, std::abs(s));
  // A silent or empty mix has no peak to divide by and is returned as it is.
  if (loudest > 0) {
    for (float& s : samples_) s *= peak / loudest;
  }
  return std::move(samples_);
}

}  // namespace sound_synth
