// Small synthesis kit for the sound generator: a seeded random source, band-limited
// oscillators, filters, envelopes and buffer helpers. Everything is deterministic.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Synth
{

constexpr int Rate = 44100;
constexpr float Pi = 3.14159265358979f;
constexpr float TwoPi = 2.0f * Pi;

using Buffer = std::vector<float>;

inline size_t frames(float seconds)
{
    return size_t(std::lround(seconds * Rate));
}

inline float midiToHz(float note)
{
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

// xorshift64*: the same seed always gives the same sounds.
class Random
{
public:
    explicit Random(uint64_t seed) : mState(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t next()
    {
        mState ^= mState >> 12;
        mState ^= mState << 25;
        mState ^= mState >> 27;
        return mState * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    float uniform() { return float(next() >> 40) / float(1ull << 24); }
    // Uniform in [-1, 1).
    float noise() { return 2.0f * uniform() - 1.0f; }
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    int pick(int count) { return int(next() % uint64_t(count)); }
    bool chance(float p) { return uniform() < p; }

private:
    uint64_t mState;
};

// Correction for the step of a naive saw or square at phase t (0..1) with increment dt.
inline float polyBlep(float t, float dt)
{
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt)
    {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A phase accumulator giving sine, saw, square/pulse and triangle without aliasing steps.
class Oscillator
{
public:
    explicit Oscillator(float phase = 0.0f) : mPhase(phase - std::floor(phase)) {}

    float sine(float hz) { return std::sin(TwoPi * advance(hz)); }
    float saw(float hz)
    {
        const float dt = hz / Rate;
        const float t = advance(hz);
        return 2.0f * t - 1.0f - polyBlep(t, dt);
    }
    float pulse(float hz, float width = 0.5f)
    {
        const float dt = hz / Rate;
        const float t = advance(hz);
        float value = t < width ? 1.0f : -1.0f;
        value += polyBlep(t, dt);
        float shifted = t - width;
        if (shifted < 0.0f)
            shifted += 1.0f;
        value -= polyBlep(shifted, dt);
        return value;
    }
    float triangle(float hz)
    {
        const float t = advance(hz);
        return 1.0f - 4.0f * std::fabs(t - 0.5f);
    }

private:
    // Returns the phase before stepping.
    float advance(float hz)
    {
        const float t = mPhase;
        mPhase += hz / Rate;
        mPhase -= std::floor(mPhase);
        return t;
    }
    float mPhase;
};

// State-variable filter (Chamberlin, oversampled twice for stability at high cutoffs).
class Filter
{
public:
    struct Out
    {
        float low, band, high;
    };
    // resonance 0 (none) .. ~0.95 (ringing).
    Out process(float in, float cutoffHz, float resonance = 0.0f)
    {
        if (cutoffHz != mCutoff)
        {
            mCutoff = cutoffHz;
            mF = 2.0f * std::sin(Pi * std::min(cutoffHz, 0.45f * Rate) / (2.0f * Rate));
        }
        const float f = mF;
        const float q = 2.0f * (1.0f - std::clamp(resonance, 0.0f, 0.97f));
        Out out{};
        for (int pass = 0; pass < 2; ++pass)
        {
            mLow += f * mBand;
            const float high = in - mLow - q * mBand;
            mBand += f * high;
            out = {mLow, mBand, high};
        }
        return out;
    }
    float low(float in, float hz, float res = 0.0f) { return process(in, hz, res).low; }
    float band(float in, float hz, float res = 0.0f) { return process(in, hz, res).band; }
    float high(float in, float hz, float res = 0.0f) { return process(in, hz, res).high; }

private:
    float mLow = 0.0f;
    float mBand = 0.0f;
    float mCutoff = -1.0f;
    float mF = 0.0f;
};

// One-pole high-pass, used to keep every sound free of DC.
class DcBlocker
{
public:
    explicit DcBlocker(float hz = 20.0f) : mPole(std::exp(-TwoPi * hz / Rate)) {}
    float process(float in)
    {
        const float out = in - mLastIn + mPole * mLastOut;
        mLastIn = in;
        mLastOut = out;
        return out;
    }

private:
    float mPole;
    float mLastIn = 0.0f;
    float mLastOut = 0.0f;
};

// exp(-t / tau): the usual percussive decay.
inline float decay(float t, float tau)
{
    return t < 0.0f ? 0.0f : std::exp(-t / tau);
}

// Linear attack then exponential decay.
inline float hit(float t, float attack, float tau)
{
    if (t < 0.0f)
        return 0.0f;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / tau);
}

// Attack, decay to sustain, hold until length, then release (all in seconds).
inline float adsr(float t, float length, float attack, float decayTime, float sustain, float release)
{
    if (t < 0.0f)
        return 0.0f;
    auto level = [&](float u)
    {
        if (u < attack)
            return u / attack;
        return sustain + (1.0f - sustain) * std::exp(-(u - attack) / std::max(decayTime, 1e-4f));
    };
    if (t < length)
        return level(t);
    return level(length) * std::exp(-(t - length) / std::max(release, 1e-4f));
}

// Exponential glide from a to b with time constant tau.
inline float glide(float t, float a, float b, float tau)
{
    return b + (a - b) * std::exp(-t / tau);
}

// Renders seconds of sound from a function of time.
template <class Sample> Buffer render(float seconds, Sample at)
{
    Buffer out(frames(seconds));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = at(float(i) / Rate);
    return out;
}

inline void addInto(Buffer& out, const Buffer& in, float startSeconds = 0.0f, float gain = 1.0f)
{
    const size_t start = frames(startSeconds);
    if (out.size() < start + in.size())
        out.resize(start + in.size(), 0.0f);
    for (size_t i = 0; i < in.size(); ++i)
        out[start + i] += gain * in[i];
}

inline float peak(const Buffer& buffer)
{
    float p = 0.0f;
    for (float v : buffer)
        p = std::max(p, std::fabs(v));
    return p;
}

// Scales the buffer so that its peak is target.
inline void normalize(Buffer& buffer, float target)
{
    const float p = peak(buffer);
    if (p <= 0.0f)
        return;
    const float gain = target / p;
    for (float& v : buffer)
        v *= gain;
}

// Raised-cosine fades at both ends so the sound starts and ends at zero (no click).
inline void fadeEnds(Buffer& buffer, float inSeconds, float outSeconds, int channels = 1)
{
    const size_t count = buffer.size() / size_t(channels);
    const size_t in = std::min(count, frames(inSeconds));
    const size_t out = std::min(count, frames(outSeconds));
    for (size_t i = 0; i < in; ++i)
    {
        const float g = 0.5f - 0.5f * std::cos(Pi * float(i) / float(in));
        for (int c = 0; c < channels; ++c)
            buffer[i * size_t(channels) + size_t(c)] *= g;
    }
    for (size_t i = 0; i < out; ++i)
    {
        const float g = 0.5f - 0.5f * std::cos(Pi * float(i) / float(out));
        const size_t frame = count - 1 - i;
        for (int c = 0; c < channels; ++c)
            buffer[frame * size_t(channels) + size_t(c)] *= g;
    }
}

inline void removeDc(Buffer& buffer)
{
    DcBlocker blocker;
    for (float& v : buffer)
        v = blocker.process(v);
}

} // namespace Synth
