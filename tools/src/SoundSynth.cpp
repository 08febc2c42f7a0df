/*
 * Mixes a sound's voices as doubles and converts the sum to 16-bit samples at the end. Render
 * sizes the mix to the latest voice end, then AddVoice adds each voice from its start onwards,
 * shaped by Wave or noise and by Envelope.
 */
#include "tools/src/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// FNV-1a over the name's bytes, with the voice index mixed in last to tell one sound's voices
// apart. Zero is replaced because the xorshift generator would stay at zero for good.
std::uint32_t Seed(const std::string& name, std::size_t voice) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash = (hash ^ c) * 16777619u;
    }
    hash = (hash ^ static_cast<std::uint32_t>(voice)) * 16777619u;
    return hash == 0 ? 1u : hash;
}

// Expects a phase from 0 up to 1 and returns -1 to 1. The triangle gives -1 at 0, 0 at 0.25, 1 at
// 0.5 and 0 at 0.75.
double Wave(SoundVoice::Wave wave, double phase) {
    switch (wave) {
        case SoundVoice::Wave::Square: return phase < 0.5 ? 1.0 : -1.0;
        case SoundVoice::Wave::Triangle: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        case SoundVoice::Wave::Saw: return 2 * phase - 1;
        case SoundVoice::Wave::Sine: break;
    }
    return std::sin(kTwoPi * phase);
}

double Envelope(const SoundVoice& voice, double t) {
    double level = 1.0;
    if (voice.attack > 0 && t < voice.attack) {
        level = t / voice.attack;
    } else if (voice.decay > 0) {
        // Falls to about 37% after each `decay` seconds: with attack 0.1 and decay 0.5, the level
        // at t = 0.6 is exp(-1). Without a decay it stays at 1.
        level = std::exp(-(t - voice.attack) / voice.decay);
    }
    const double left = voice.duration - t;
    if (voice.release > 0 && left < voice.release) {
        // Multiplied in, so the release fades from whatever level the attack or decay has reached.
        level *= std::max(0.0, left / voice.release);
    }
    return level;
}

void AddVoice(const SoundEntry& sound, std::size_t index, std::vector<double>& mix) {
    const SoundVoice& voice = sound.voices[index];
    const double rate = sound.sampleRate;
    const auto first = static_cast<std::size_t>(std::llround(voice.start * rate));
    const auto count = static_cast<std::size_t>(std::llround(voice.duration * rate));
    // Without a target frequency the ratio below is 1, and the pitch stays constant.
    const double endFrequency = voice.toFrequency > 0 ? voice.toFrequency : voice.frequency;
    std::uint32_t state = Seed(sound.name, index);
    double phase = 0, smoothed = 0;
    // Start and duration are rounded separately and can overshoot the mix: 1.5 samples each round
    // to 2 + 2 = 4, while the total of 3 stays 3.
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = i / rate;
        double value = 0;
        if (voice.kind == SoundVoice::Kind::Tone) {
            value = Wave(voice.wave, phase);
            // Exponential sweep: equal musical steps per unit of time.
            const double f = voice.frequency * std::pow(endFrequency / voice.frequency, t / voice.duration);
            // Adding up the phase keeps the wave unbroken while the frequency changes. 441 Hz at
            // 44100 samples per second advances 0.01 cycle per sample.
            phase += f / rate;
            phase -= std::floor(phase);
        } else {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const double white = state / 2147483647.5 - 1.0;
            // A low-pass filter: `smooth` 0 leaves the white noise as it is, values nearer 1 make
            // it duller and quieter.
            smoothed = smoothed * voice.smooth + white * (1 - voice.smooth);
            value = smoothed;
        }
        mix[first + i] += value * voice.volume * Envelope(voice, t);
    }
}

}  // namespace

std::vector<std::int16_t> SoundSynth::Render(const SoundEntry& sound) {
    double length = 0;
    for (const auto& voice : sound.voices) {
        length = std::max(length, voice.start + voice.duration);
    }
    std::vector<double> mix(static_cast<std::size_t>(std::llround(length * sound.sampleRate)), 0.0);
    for (std::size_t i = 0; i < sound.voices.size(); ++i) {
        AddVoice(sound, i, mix);
    }
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // Limits the sum before the conversion, since loud voices can add up past full scale: 1.5
        // becomes 1.0 and then 32767.
        const double v = std::clamp(mix[i] * sound.volume, -1.0, 1.0);
        samples[i] = static_cast<std::int16_t>(std::lround(v * 32767));
    }
    return samples;
}
