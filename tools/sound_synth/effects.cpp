/*
 * Turns an effect name into samples: Synthesise finds the name in a table of closures, and the
 * closure builds a Mix, adds tones or noise at chosen start times and returns what Finish has
 * scaled. Nothing is rendered until a recipe is called. Each call starts a new Mix from a fixed
 * seed, so a repeated name gives the same samples again. Amplitudes inside a recipe set only the
 * balance between its parts, because Finish sets the final peak.
 */
#include "tools/sound_synth/effects.h"

#include <functional>
#include <map>
#include <string>

#include "tools/sound_synth/synth.h"

namespace sound_synth {
namespace {

// Pitches of the tunes, Hz.
constexpr float kC4 = 261.63f, kEb4 = 311.13f, kG4 = 392.00f, kC5 = 523.25f, kE5 = 659.26f, kG5 = 783.99f,
                kA5 = 880.00f, kB5 = 987.77f, kC6 = 1046.50f, kE6 = 1318.51f;

// The pitch holds still because both ends of the glide are equal: the ratio in Mix::Add is 1, and
// so is each power of it.
Tone Note(float start, float freq, float duration, float decay, Wave wave = Wave::Sine) {
  return Tone{.start = start, .duration = duration, .freq_from = freq, .freq_to = freq, .wave = wave,
              .amplitude = 0.5f, .attack = 0.006f, .decay = decay, .overtone = 0.25f};
}

Tone Glide(float start, float from, float to, float duration, float decay) {
  return Tone{.start = start, .duration = duration, .freq_from = from, .freq_to = to, .attack = 0.004f, .decay = decay};
}

// A die striking wood: a short band of noise and a few ringing modes.
void Clack(Mix& mix, float start, float level) {
  // The noise draws one random number per sample, about 1323 here, from the generator the modes
  // below also use. Changing its duration or its place in the order therefore changes their
  // pitches and decays.
  mix.Add(Noise{.start = start, .duration = 0.03f, .band_from = 3200, .band_to = 2600, .amplitude = level,
                .attack = 0.0005f, .decay = 0.008f});
  for (float mode : {1700.0f, 2650.0f, 3900.0f}) {
    // Each mode is detuned separately by up to 8 percent either way, so 1700 Hz lands between 1564
    // and 1836 Hz and no two hits ring quite alike.
    const float freq = mode * (0.92f + 0.16f * mix.Random());
    mix.Add(Tone{.start = start, .duration = 0.06f, .freq_from = freq, .freq_to = freq * 0.98f,
                 .amplitude = 0.35f * level, .attack = 0.0005f, .decay = 0.012f + 0.01f * mix.Random()});
  }
}

std::vector<float> DiceRoll(uint32_t seed, int hits) {
  Mix mix(seed);
  float t = 0;
  float level = 1.0f;
  for (int i = 0; i < hits; ++i) {
    Clack(mix, t, level);
    // The next hit comes 45 to 125 ms later at 72 to 92 percent of this level. The third hit thus
    // falls 90 to 250 ms in, at about 0.52 to 0.85 of the first.
    t += 0.045f + 0.08f * mix.Random();
    level *= 0.72f + 0.2f * mix.Random();
  }
  return mix.Finish();
}

std::vector<float> Blips(std::initializer_list<float> freqs) {
  Mix mix(1);
  float t = 0;
  for (float f : freqs) {
    // A blip lasts 50 ms and the next starts after 55 ms, so they stay apart; two of them end at
    // 105 ms.
    mix.Add(Note(t, f, 0.05f, 0.02f));
    t += 0.055f;
  }
  return mix.Finish();
}

std::vector<float> Voice(float from, float to, float duration) {
  Mix mix(7);
  // The decays follow the duration but the attacks are fixed: 0.7 s gives the tone a decay of 0.42
  // s and the breath noise 0.28 s. A duration under 0.1 s would end before the noise reaches full
  // level.
  mix.Add(Tone{.duration = duration, .freq_from = from, .freq_to = to, .wave = Wave::Triangle, .amplitude = 0.6f,
               .attack = 0.08f, .decay = duration * 0.6f, .vibrato_hz = 5.5f, .vibrato_depth = 0.02f,
               .overtone = 0.3f});
  mix.Add(Noise{.duration = duration, .band_from = 900, .band_to = 600, .amplitude = 0.12f, .attack = 0.1f,
                .decay = duration * 0.4f});
  return mix.Finish(0.8f);
}

std::vector<float> Tune(std::initializer_list<float> freqs, float step, float last_decay, Wave wave) {
  Mix mix(3);
  float t = 0;
  const size_t count = freqs.size();
  size_t i = 0;
  for (float f : freqs) {
    const bool last = ++i == count;
    // Earlier notes last 1.6 steps and so ring on under the next one. The last runs for three
    // decays, down to about 5 percent. With step 0.1 and last_decay 0.35, four notes end at 0.3 +
    // 1.05 = 1.35 s.
    mix.Add(Note(t, f, last ? last_decay * 3 : step * 1.6f, last ? last_decay : step * 0.8f, wave));
    t += step;
  }
  return mix.Finish(0.85f);
}

using Recipe = std::function<std::vector<float>()>;

// The table is built on the first call and kept. The transparent std::less<> lets find take a
// string_view without making a std::string.
const std::map<std::string, Recipe, std::less<>>& Recipes() {
  static const std::map<std::string, Recipe, std::less<>> recipes{
      {"Button",
       [] {
         Mix mix(11);
         mix.Add(Glide(0, 1400, 900, 0.05f, 0.015f));
         mix.Add(Noise{.duration = 0.012f, .band_from = 3000, .band_to = 3000, .amplitude = 0.4f, .decay = 0.004f});
         return mix.Finish();
       }},
      {"Switch_On", [] { return Blips({700, 1050}); }},
      {"Switch_Off", [] { return Blips({1050, 700}); }},
      {"Dice1", [] { return DiceRoll(101, 3); }},
      {"Dice2", [] { return DiceRoll(202, 4); }},
      {"Dice3", [] { return DiceRoll(303, 5); }},
      {"Count",
       [] {
         Mix mix(5);
         mix.Add(Note(0, 2200, 0.03f, 0.008f));
         return mix.Finish(0.7f);
       }},
      {"Hint1", [] { return Tune({kA5}, 0.12f, 0.3f, Wave::Sine); }},
      {"Hint3", [] { return Tune({kE5, kA5, kE6}, 0.12f, 0.3f, Wave::Sine); }},
      {"Whoosh",
       [] {
         Mix mix(13);
         // The swell peaks at 0.22 s, when the band has climbed from 350 to about 930 Hz, and dies
         // away while the band goes on rising.
         mix.Add(Noise{.duration = 0.45f, .band_from = 350, .band_to = 2600, .amplitude = 0.8f, .attack = 0.22f,
                       .decay = 0.08f});
         return mix.Finish(0.7f);
       }},
      {"Sigh", [] { return Voice(420, 250, 0.7f); }},
      {"Wow", [] { return Voice(300, 640, 0.6f); }},
      {"Warn",
       [] {
         Mix mix(17);
         for (float start : {0.0f, 0.18f}) {
           // The decay is longer than the beep, so the level is still about two thirds when the
           // closing fade starts; 60 ms of silence separates the two beeps.
           mix.Add(Tone{.start = start, .duration = 0.12f, .freq_from = kA5, .freq_to = kA5, .wave = Wave::Square,
                        .amplitude = 0.4f, .attack = 0.004f, .decay = 0.3f});
         }
         return mix.Finish(0.75f);
       }},
      {"Win", [] { return Tune({kC5, kE5, kG5, kC6}, 0.1f, 0.35f, Wave::Triangle); }},
      {"Loose", [] { return Tune({kG4, kEb4, kC4}, 0.22f, 0.45f, Wave::Triangle); }},
      {"Draw", [] { return Tune({kE5, kE5}, 0.2f, 0.25f, Wave::Triangle); }},
      {"BubbleOn",
       [] {
         Mix mix(19);
         mix.Add(Glide(0, 350, 950, 0.09f, 0.05f));
         return mix.Finish();
       }},
      {"BubbleOff",
       [] {
         Mix mix(23);
         mix.Add(Glide(0, 950, 350, 0.09f, 0.05f));
         return mix.Finish();
       }},
      {"Message", [] { return Tune({kB5, kE5}, 0.15f, 0.35f, Wave::Sine); }},
  };
  return recipes;
}

}  // namespace

// The match is exact, including case. Results are not kept, so each call renders the effect again.
std::optional<std::vector<float>> Synthesise(std::string_view name) {
  const auto& recipes = Recipes();
  const auto it = recipes.find(name);
  if (it == recipes.end()) return std::nullopt;
  return it->second();
}

}  // namespace sound_synth
