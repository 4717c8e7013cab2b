// The composer and the band. A track is a form of sections over a repeating chord
// progression; each bar gets its drum pattern, bass line, pad chord, arpeggio and melody notes
// as events, which are rendered into buses that wrap around the loop's end, so tails of the
// last bar sound over the first and the track repeats without a seam.
#include "Music.h"

#include "Synth.h"

#include <array>
#include <map>
#include <tuple>

namespace Audiogen
{

using namespace Synth;

namespace
{

// Semitones above the key's root, one entry per scale degree. Dorian differs from Minor in its
// sixth (9 for 8), HarmonicMinor in its seventh (11 for 10). That 11 is also the third of a major
// chord built on 7 (7 + 4), so melody and chord agree there.
const std::vector<int> Minor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> Dorian = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> HarmonicMinor = {0, 2, 3, 5, 7, 8, 11};

// Semitones above the chord's root. The pad takes one voice per interval, the arpeggio spreads
// them over two octaves, and the melody snaps to them.
std::vector<int> chordIntervals(const std::string& quality)
{
    static const std::map<std::string, std::vector<int>> table = {
        {"m", {0, 3, 7}},      {"M", {0, 4, 7}},    {"m7", {0, 3, 7, 10}}, {"7", {0, 4, 7, 10}},
        {"M7", {0, 4, 7, 11}}, {"sus2", {0, 2, 7}}, {"sus4", {0, 5, 7}},
    };
    // An unknown quality throws std::out_of_range here instead of yielding an empty chord.
    return table.at(quality);
}

// Brings any semitone count, negative ones included, into 0..11.
int wrap12(int semitones)
{
    // The % of a negative number is negative or zero in C++, so a second round is needed: -7 % 12
    // is -7, then 5 after adding 12.
    return ((semitones % 12) + 12) % 12;
}

// The pitch of pitch class pc nearest to target.
int nearestOfClass(int pc, int target)
{
    // With pc in 0..11 a match is certain, because the 13 pitches scanned cover all twelve
    // classes. A pc outside that range would leave target unchanged.
    int best = target;
    int bestDistance = 99;
    // The scan goes upwards and replaces on a strictly smaller distance, so when the class lies a
    // tritone away on both sides the lower pitch wins.
    for (int p = target - 6; p <= target + 6; ++p)
        if (wrap12(p) == pc && std::abs(p - target) < bestDistance)
        {
            best = p;
            bestDistance = std::abs(p - target);
        }
    return best;
}

// ---------------------------------------------------------------- instruments

enum class Instrument
{
    // The enum is scoped, so Instrument::Kick can stand beside the plain Kick that is tested in a
    // section's parts mask.
    Kick,
    Snare,
    HatClosed,
    HatOpen,
    Crash,
    Tom,
    Bass,
    Pad,
    Arp,
    Lead
};

// Times stay in steps until renderTrack applies the tempo. They are doubles because some events
// fall between steps, such as the fill's snare at 13.5.
struct Note
{
    Instrument instrument;
    double start;  // in 16th steps from the loop's start
    double length; // in 16th steps
    // MIDI note number. Kick, snare, hats and crash are rendered without it and get 0.
    int pitch;
    float velocity;
    float pan; // -1 left .. 1 right
    float brightness;
};

// Synthesises one note as a mono buffer, without pan or mix gain. Bass, pad and lead last for
// seconds plus room for their release; the other instruments have a fixed length and ignore it.
// Oscillators and filters live outside each lambda and are captured by reference, because their
// state must carry on from sample to sample.
Buffer renderNote(const Note& note, float seconds, Random& random)
{
    const float hz = midiToHz(float(note.pitch));
    const float v = note.velocity;
    switch (note.instrument)
    {
    case Instrument::Kick:
    {
        Oscillator body;
        Filter click;
        return render(0.45f,
                      [&](float t)
                      {
                          // A quick fall from 165 to 48 Hz gives the thump, and a very short burst
                          // of high-passed noise marks the attack.
                          return v * (body.sine(glide(t, 165.0f, 48.0f, 0.035f)) * hit(t, 0.001f, 0.2f) +
                                      0.25f * click.high(random.noise(), 3000.0f) * decay(t, 0.003f));
                      });
    }
    case Instrument::Snare:
    {
        Oscillator a, b;
        Filter rattle, air;
        return render(0.35f,
                      [&](float t)
                      {
                          // One noise value per sample feeds both filters, so rattle and air shape
                          // the same burst.
                          const float n = random.noise();
                          return v *
                                 ((0.6f * a.sine(glide(t, 240.0f, 185.0f, 0.02f)) + 0.25f * b.sine(330.0f)) *
                                      decay(t, 0.05f) +
                                  0.9f * rattle.band(n, 2400.0f, 0.2f) * hit(t, 0.001f, 0.11f) +
                                  0.35f * air.high(n, 6000.0f) * decay(t, 0.07f));
                      });
    }
    case Instrument::HatClosed:
    case Instrument::HatOpen:
    {
        // Open and closed hats share one recipe and differ in buffer length and decay alone.
        const bool open = note.instrument == Instrument::HatOpen;
        Filter metal, sizzle;
        return render(open ? 0.45f : 0.09f,
                      [&](float t)
                      {
                          const float n = random.noise();
                          return v * (metal.band(n, 9500.0f, 0.3f) + 0.6f * sizzle.high(n, 7000.0f)) *
                                 hit(t, 0.0005f, open ? 0.14f : 0.018f);
                      });
    }
    case Instrument::Crash:
    {
        Filter bright, wash;
        return render(2.2f,
                      [&](float t)
                      {
                          const float n = random.noise();
                          return v * (0.8f * bright.high(n, 5000.0f) + 0.5f * wash.band(n, 8000.0f, 0.2f)) *
                                 hit(t, 0.002f, 0.7f);
                      });
    }
    case Instrument::Tom:
    {
        Oscillator body;
        Filter skin;
        return render(0.4f,
                      [&](float t)
                      {
                          // The pitch starts at 1.6 times the note and falls to it, so the note's
                          // pitch is where the drum settles.
                          return v * (body.sine(glide(t, hz * 1.6f, hz, 0.04f)) * hit(t, 0.001f, 0.16f) +
                                      0.2f * skin.band(random.noise(), 1200.0f, 0.3f) * decay(t, 0.03f));
                      });
    }
    case Instrument::Bass:
    {
        Oscillator saw, sub;
        Filter lp;
        // The 0.08 s beyond the note's length holds the 0.03 s release, which would otherwise be
        // cut off with a click.
        return render(seconds + 0.08f,
                      [&](float t)
                      {
                          // The filter opens at the attack and closes again, and harder notes open
                          // it further: the velocity factor is 0.9 at v = 0.75 and 0.96 at v =
                          // 0.9.
                          const float cutoff = 220.0f + 1400.0f * decay(t, 0.09f) * (0.6f + 0.4f * v);
                          const float raw = 0.55f * saw.saw(hz) + 0.7f * sub.sine(hz);
                          return v * lp.low(raw, cutoff, 0.35f) *
                                 adsr(t, seconds, 0.004f, 0.2f, 0.75f, 0.03f);
                      });
    }
    case Instrument::Pad:
    {
        // Three detuned saws with a slowly breathing filter.
        std::array<Oscillator, 3> voices = {Oscillator(random.uniform()), Oscillator(random.uniform()),
                                            Oscillator(random.uniform())};
        // Ratios of about 8 cents up and down. At 220 Hz the upper voice runs near 221 Hz and
        // beats against the middle one about once a second. The random start phases above keep the
        // three saws from starting aligned.
        const float detune[3] = {1.0f, 1.0046f, 0.9954f};
        Oscillator lfo(random.uniform());
        Filter lp;
        // Brightness sets the middle of the filter sweep: 0.3 gives 1040 Hz, which the LFO then
        // moves by up to a quarter either way.
        const float base = 500.0f + 1800.0f * note.brightness;
        return render(seconds + 0.9f,
                      [&](float t)
                      {
                          float raw = 0.0f;
                          for (size_t k = 0; k < 3; ++k)
                              raw += voices[k].saw(hz * detune[k]);
                          const float cutoff = base * (1.0f + 0.25f * lfo.sine(0.3f));
                          return v * 0.33f * lp.low(raw, cutoff, 0.1f) *
                                 adsr(t, seconds, 0.35f, 1.0f, 1.0f, 0.5f);
                      });
    }
    case Instrument::Arp:
    {
        Oscillator osc;
        Filter lp;
        return render(0.35f,
                      [&](float t)
                      {
                          const float cutoff =
                              600.0f + (1200.0f + 4000.0f * note.brightness) * decay(t, 0.06f);
                          return v * lp.low(osc.pulse(hz, 0.25f), cutoff, 0.3f) * hit(t, 0.002f, 0.12f);
                      });
    }
    case Instrument::Lead:
    {
        Oscillator a, b, vibrato;
        Filter lp;
        return render(seconds + 0.25f,
                      [&](float t)
                      {
                          // Vibrato waits 0.18 s and then grows over 0.25 s, so short notes stay
                          // straight. At t = 0.305 the ramp is at one half and the depth 0.6 %;
                          // from 0.43 s on it is the full 1.2 %, about a fifth of a semitone.
                          const float depth = std::min(1.0f, std::max(0.0f, (t - 0.18f) / 0.25f)) * 0.012f;
                          const float f = hz * (1.0f + depth * vibrato.sine(5.5f));
                          const float raw = 0.6f * a.saw(f) + 0.4f * b.pulse(f * 1.002f, 0.4f);
                          const float cutoff = 1400.0f + 2200.0f * decay(t, 0.25f);
                          return v * lp.low(raw, cutoff, 0.15f) *
                                 adsr(t, seconds, 0.015f, 0.3f, 0.75f, 0.12f);
                      });
    }
    }
    return {};
}

// ---------------------------------------------------------------- buses and effects

// A stereo signal the length of the loop; writes past the end wrap to the start.
struct Bus
{
    // The length must not be zero, since add takes positions modulo it.
    explicit Bus(size_t length) : left(length, 0.0f), right(length, 0.0f) {}
    // Mixes a mono sound in at sample start. The sound may be longer than the loop, in which case
    // it goes round more than once and adds to itself.
    void add(const Buffer& mono, size_t start, float pan, float gain)
    {
        // Maps pan -1..1 to an angle of 0..90 degrees. Cosine and sine then keep the summed power
        // constant: the centre gives about 0.707 on both sides, full left gives 1 and 0.
        const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * Pi / 4.0f;
        const float gl = gain * std::cos(angle);
        const float gr = gain * std::sin(angle);
        const size_t n = left.size();
        start %= n;
        size_t i = 0;
        while (i < mono.size())
        {
            // Up to the loop's end, then on from its start.
            const size_t at = (start + i) % n;
            // In a loop of 100 samples, a sound of 25 starting at 90 is written as a run of 10 at
            // 90..99 and then one of 15 at 0..14. Splitting into runs keeps the modulo out of the
            // inner loop.
            const size_t run = std::min(mono.size() - i, n - at);
            for (size_t k = 0; k < run; ++k)
            {
                left[at + k] += gl * mono[i + k];
                right[at + k] += gr * mono[i + k];
            }
            i += run;
        }
    }
    Buffer left, right;
};

// A delay line that feeds back into itself through a one-pole low-pass, so the repeats lose treble
// as they die away. Feedback must stay below 1 or the sound would never fade.
class Comb
{
public:
    explicit Comb(size_t length) : mLine(length, 0.0f) {}
    float process(float in, float feedback, float damping)
    {
        // The slot is read before it is overwritten, so the output is what was stored exactly one
        // line length earlier.
        const float out = mLine[mAt];
        mStore = out * (1.0f - damping) + mStore * damping;
        mLine[mAt] = in + mStore * feedback;
        mAt = (mAt + 1) % mLine.size();
        return out;
    }

private:
    std::vector<float> mLine;
    size_t mAt = 0;
    float mStore = 0.0f;
};

// Smears the comb echoes into a denser tail. The stored value carries half of the delayed one,
// which makes the line ring on with falling strength.
class Allpass
{
public:
    explicit Allpass(size_t length) : mLine(length, 0.0f) {}
    float process(float in)
    {
        const float delayed = mLine[mAt];
        const float out = delayed - in;
        mLine[mAt] = in + delayed * 0.5f;
        mAt = (mAt + 1) % mLine.size();
        return out;
    }

private:
    std::vector<float> mLine;
    size_t mAt = 0;
};

// Runs a stateful effect over the loop twice and keeps the second lap, so the state at the
// start of the kept lap is the state at its end: the effect's tail wraps seamlessly.
template <class Effect> void processLooped(Bus& bus, Effect effect)
{
    // The first lap only warms up the effect and must leave the bus untouched, as the second lap
    // needs the same input again. Afterwards the bus holds nothing but the effect's output; the
    // direct sound comes from the other buses.
    const size_t n = bus.left.size();
    float ignoredL, ignoredR;
    for (size_t i = 0; i < n; ++i)
        effect(bus.left[i], bus.right[i], ignoredL, ignoredR);
    // In place: each sample's input is read before its output is written.
    for (size_t i = 0; i < n; ++i)
    {
        const float inL = bus.left[i];
        const float inR = bus.right[i];
        effect(inL, inR, bus.left[i], bus.right[i]);
    }
}

// Turns the bus into its reverb tail: four parallel combs per side, then two allpasses in series.
void reverb(Bus& bus)
{
    // Lengths are in samples, about 25 to 31 ms at 44.1 kHz. They differ so that the echoes of the
    // four combs do not fall together into one audible pitch.
    const size_t combLengths[4] = {1116, 1188, 1277, 1356};
    std::vector<Comb> combsL, combsR;
    for (size_t length : combLengths)
    {
        combsL.emplace_back(length);
        // Both sides are fed the same mono sum, so the 23 extra samples in the right-hand lines
        // are what makes the tail stereo.
        combsR.emplace_back(length + 23);
    }
    Allpass apL1(556), apL2(441), apR1(579), apR2(464);
    processLooped(bus,
                  [&](float inL, float inR, float& outL, float& outR)
                  {
                      const float in = 0.5f * (inL + inR);
                      float l = 0.0f, r = 0.0f;
                      for (size_t k = 0; k < 4; ++k)
                      {
                          l += combsL[k].process(in, 0.82f, 0.3f);
                          r += combsR[k].process(in, 0.82f, 0.3f);
                      }
                      outL = apL2.process(apL1.process(0.25f * l));
                      outR = apR2.process(apR1.process(0.25f * r));
                  });
}

// Ping-pong echo of a dotted eighth, darkened on every repeat.
void echo(Bus& bus, size_t delay)
{
    std::vector<float> lineL(delay, 0.0f), lineR(delay, 0.0f);
    size_t at = 0;
    Filter toneL, toneR;
    processLooped(bus,
                  [&](float inL, float inR, float& outL, float& outR)
                  {
                      const float dl = lineL[at];
                      const float dr = lineR[at];
                      // Input enters the left line alone, and each line feeds the other. Leaving
                      // the filters aside, a click of 1 comes out left after one delay, right at
                      // 0.38 after two, and left again at 0.14 after three.
                      lineL[at] = 0.5f * (inL + inR) + 0.38f * toneR.low(dr, 3000.0f);
                      lineR[at] = 0.38f * toneL.low(dl, 3000.0f);
                      at = (at + 1) % delay;
                      outL = dl;
                      outR = dr;
                  });
}

// ---------------------------------------------------------------- the composer

struct MotifNote
{
    // Must stay below 32; step / 16 picks the bar whose chord the note is fitted to.
    int step;   // within two bars (0..31)
    int length; // steps
    int degree; // scale degree relative to the key's root (may leave the octave)
};

using Motif = std::vector<MotifNote>;

// Pairs of (step, length) over two bars. Notes are in order and do not overlap, and each row has
// an onset at step 16 with nothing held across that bar line. The cadence depends on this when it
// replaces the second bar.
const std::vector<std::vector<std::pair<int, int>>> Rhythms = {
    {{0, 6}, {6, 2}, {8, 4}, {12, 4}, {16, 6}, {22, 2}, {24, 8}},
    {{0, 3}, {3, 3}, {6, 2}, {8, 8}, {16, 3}, {19, 3}, {22, 2}, {24, 4}, {28, 4}},
    {{0, 4}, {4, 4}, {8, 2}, {10, 2}, {12, 4}, {16, 12}, {28, 2}, {30, 2}},
    {{2, 2}, {4, 4}, {8, 4}, {12, 2}, {14, 2}, {16, 8}, {26, 2}, {28, 4}},
};

// A two-bar melody: a rhythm from the table and a mostly step-wise contour.
Motif makeMotif(Random& random)
{
    // The generator is drawn from in a fixed sequence, so the same seed gives the same melody.
    // Adding or moving a draw changes the motifs of the tracks.
    const auto& rhythm = Rhythms[size_t(random.pick(int(Rhythms.size())))];
    Motif motif;
    int degree = random.pick(5);
    for (const auto& [step, length] : rhythm)
    {
        motif.push_back({step, length, degree});
        // One move in five is a leap of three degrees, the others go one or two degrees, up or
        // down with equal chance.
        const int move = random.chance(0.2f) ? (random.chance(0.5f) ? 3 : -3)
                                             : (random.chance(0.5f) ? 1 : -1) * (1 + random.pick(2));
        // Keeps the line between two degrees below the root and the octave above it.
        degree = std::clamp(degree + move, -2, 7);
    }
    return motif;
}

// The answer that closes a four-phrase period: it comes to rest on the chord's root.
Motif cadence(const Motif& motif)
{
    // Keeps the first bar and puts one long note at step 16 in place of the second. Its degree 0
    // is a starting point: lead moves it to the root of the chord sounding in that bar.
    Motif out;
    for (const MotifNote& n : motif)
        if (n.step < 16)
            out.push_back(n);
    out.push_back({16, 14, 0});
    return out;
}

// Turns a track's form into a flat list of notes. The two motifs are fixed at construction, so
// sections that name the same motif share a theme. It keeps a reference to the spec, which must
// outlive it.
class Composer
{
public:
    explicit Composer(const TrackSpec& spec) : mSpec(spec), mRandom(spec.seed)
    {
        mMotifs[0] = makeMotif(mRandom);
        mMotifs[1] = makeMotif(mRandom);
    }

    // Appends to mNotes and mKicks without clearing them, so it is meant to be called once per
    // object.
    std::vector<Note> compose()
    {
        // Counts through the whole track and is not reset per section, so the progression runs on
        // across section borders. With eight chords, a section that follows a four-bar one begins
        // on the fifth chord.
        int bar = 0;
        for (const Section& section : mSpec.form)
        {
            for (int b = 0; b < section.bars; ++b, ++bar)
            {
                const bool last = b == section.bars - 1;
                if (section.crash && b == 0)
                    add(Instrument::Crash, bar * 16, 16, 0, 0.35f, 0.3f);
                drums(section, bar, last && section.fill);
                if (section.parts & Bass)
                    bass(bar);
                if (section.parts & Pad)
                    pad(bar, section.brightness);
                if (section.parts & Arp)
                    arp(bar, section.brightness);
                // The melody is written two bars at a time, hence the even bars; an eight-bar
                // section gets phrases 0, 1, 2 and 3. A section with a lead needs an even number
                // of bars, or its last phrase would run into the next section.
                if ((section.parts & Lead) && b % 2 == 0)
                    lead(section, bar, (b / 2) % 4);
            }
        }
        return mNotes;
    }

    int totalBars() const
    {
        int bars = 0;
        for (const Section& s : mSpec.form)
            bars += s.bars;
        return bars;
    }

private:
    // The progression repeats with one chord per bar and must not be empty.
    const Chord& chordAt(int bar) const { return mSpec.progression[size_t(bar) % mSpec.progression.size()]; }

    void add(Instrument instrument, double start, double length, int pitch, float velocity, float pan,
             float brightness = 0.5f)
    {
        mNotes.push_back({instrument, start, length, pitch, velocity, pan, brightness});
    }

    // Writes one bar of drums. Kick, snare and hats each depend on their own flag, so a section
    // can use part of a pattern.
    void drums(const Section& section, int bar, bool fill)
    {
        // Steps (16ths) of kick, snare and accented hats per style.
        struct Pattern
        {
            std::vector<int> kick, snare;
            int hatEvery;
            std::vector<int> openHat;
        };
        static const Pattern patterns[] = {
            {{0, 10}, {8}, 2, {}},                       // half time
            {{0, 6, 10}, {4, 12}, 1, {14}},              // groove
            {{0, 4, 8, 12}, {4, 12}, 1, {2, 6, 10, 14}}, // four on the floor
            {{0, 3, 6, 8, 11, 14}, {4, 12}, 1, {}},      // driving
        };
        // Used as an index without a check, so drumStyle must be 0..3.
        const Pattern& p = patterns[section.drumStyle];
        const int base = bar * 16;
        // A fill clears the last beat: pattern hits from step 12 on are dropped to make room for
        // the toms.
        const int fillFrom = fill ? 12 : 16;
        if (section.parts & Kick)
            for (int s : p.kick)
                if (s < fillFrom)
                {
                    add(Instrument::Kick, base + s, 1, 0, s == 0 ? 1.0f : 0.85f, 0.0f);
                    // The same positions are kept for renderTrack, which dips the ducked
                    // instruments at each kick.
                    mKicks.push_back(base + s);
                }
        if (section.parts & Snare)
            for (int s : p.snare)
                if (s < fillFrom)
                    add(Instrument::Snare, base + s, 1, 0, 0.8f, 0.05f);
        if (section.parts & Hats)
            for (int s = 0; s < fillFrom; s += p.hatEvery)
            {
                const bool open = std::find(p.openHat.begin(), p.openHat.end(), s) != p.openHat.end();
                // Beats are loudest, eighths between them softer, and odd sixteenths softest. The
                // last case arises only in patterns with a hat on each step.
                const float accent = s % 4 == 0 ? 1.0f : (s % 2 == 0 ? 0.7f : 0.45f);
                add(open ? Instrument::HatOpen : Instrument::HatClosed, base + s, 1, 0,
                    (open ? 0.5f : 0.45f) * accent, 0.35f);
            }
        if (fill && (section.parts & Snare))
        {
            // A roll over toms into the next section.
            const int toms[4] = {50, 47, 43, 40};
            // Four falling toms that grow from 0.7 to 0.94 in velocity while moving from pan -0.4
            // to 0.35. Snares at 13.5 and 15.5 fall between them.
            for (int s = 12; s < 16; ++s)
            {
                add(Instrument::Tom, base + s, 1, toms[s - 12], 0.7f + 0.08f * float(s - 12),
                    -0.4f + 0.25f * float(s - 12));
                if (s % 2 == 1)
                    add(Instrument::Snare, base + s + 0.5, 1, 0, 0.5f, 0.05f);
            }
        }
    }

    int bassPitch(int bar) const
    {
        // The chord's root between E1 and D#2.
        return 28 + wrap12(mSpec.keyRoot + chordAt(bar).root - 28);
    }

    void bass(int bar)
    {
        // (step, length, interval above the root)
        static const std::vector<std::array<int, 3>> styles[] = {
            {{0, 6, 0}, {6, 2, 0}, {8, 4, 7}, {12, 4, 12}},
            {{0, 2, 0},
             {3, 1, 0},
             {4, 2, 12},
             {6, 2, 0},
             {8, 2, 7},
             {10, 1, 0},
             {11, 1, 10},
             {12, 2, 12},
             {14, 2, 7}},
            {{0, 1, 0}, {2, 2, 0}, {4, 1, 12}, {6, 2, 0}, {8, 1, 0}, {10, 2, 0}, {12, 1, 12}, {14, 2, 7}},
            {{0, 1, 0},
             {1, 1, 0},
             {2, 1, 12},
             {3, 1, 0},
             {4, 1, 0},
             {5, 1, 0},
             {6, 1, 7},
             {7, 1, 0},
             {8, 1, 0},
             {9, 1, 0},
             {10, 1, 12},
             {11, 1, 0},
             {12, 1, 0},
             {13, 1, 7},
             {14, 1, 10},
             {15, 1, 12}},
        };
        const int root = bassPitch(bar);
        // Used as an index without a check, so bassStyle must be 0..3. Lengths are cut to 90 % to
        // leave a small gap between repeated notes.
        for (const auto& [step, length, interval] : styles[mSpec.bassStyle])
            add(Instrument::Bass, bar * 16 + step, length * 0.9, root + interval,
                step % 4 == 0 ? 0.9f : 0.75f, 0.0f);
    }

    // The chord's tones at each octave between low and high, both included, in rising order. The
    // arpeggio relies on the sorting to run up and down.
    std::vector<int> chordPitches(int bar, int low, int high) const
    {
        std::vector<int> out;
        const Chord& chord = chordAt(bar);
        for (int interval : chordIntervals(chord.quality))
        {
            const int pc = wrap12(mSpec.keyRoot + chord.root + interval);
            for (int p = low; p <= high; ++p)
                if (wrap12(p) == pc)
                    out.push_back(p);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    void pad(int bar, float brightness)
    {
        // One voicing per chord, kept in the range E3..F4 so the chords move smoothly.
        std::vector<int> voicing;
        const Chord& chord = chordAt(bar);
        // Each tone is folded into 52..63, so chords come out as inversions. In key 45, the minor
        // chord on 0 gives 57, 60, 52 and the major chord on 8 gives 53, 57, 60: two voices stay
        // and one moves by a semitone.
        for (int interval : chordIntervals(chord.quality))
            voicing.push_back(52 + wrap12(mSpec.keyRoot + chord.root + interval - 52));
        for (size_t k = 0; k < voicing.size(); ++k)
            add(Instrument::Pad, bar * 16, 15.5, voicing[k], 0.55f, k % 2 == 0 ? -0.45f : 0.45f, brightness);
    }

    // Walks through the chord tones from the lowest, starting again at each bar. Style 0 plays
    // eighths, the others sixteenths.
    void arp(int bar, float brightness)
    {
        const std::vector<int> tones = chordPitches(bar, 60, 84);
        if (tones.empty())
            return;
        const int every = mSpec.arpStyle == 0 ? 2 : 1;
        for (int s = 0; s < 16; s += every)
        {
            const int i = s / every;
            size_t index;
            if (mSpec.arpStyle == 2)
            {
                // Up and down.
                const int span = int(std::min<size_t>(tones.size(), 6));
                // The turning points are played once each: six tones give a cycle of 10, indices 0
                // 1 2 3 4 5 4 3 2 1. The range 60..84 holds each chord tone at least twice, so a
                // chord of three tones gives six or more pitches and the cycle cannot be zero.
                const int cycle = 2 * span - 2;
                const int pos = i % cycle;
                index = size_t(pos < span ? pos : cycle - pos);
            }
            else
                index = size_t(i) % std::min<size_t>(tones.size(), 5);
            add(Instrument::Arp, bar * 16 + s, 1, tones[index], s % 4 == 0 ? 0.6f : 0.45f,
                (i % 2 == 0) ? -0.5f : 0.5f, brightness);
        }
    }

    // The scale of the key, with the chord's tones replacing their neighbours.
    std::vector<int> chordScale(int bar) const
    {
        std::vector<int> pcs;
        for (int s : mSpec.scale)
            pcs.push_back(wrap12(mSpec.keyRoot + s));
        const Chord& chord = chordAt(bar);
        for (int interval : chordIntervals(chord.quality))
        {
            const int tone = wrap12(mSpec.keyRoot + chord.root + interval);
            for (int& pc : pcs)
            {
                const int d = std::abs(pc - tone);
                // A distance of 11 is a semitone across the octave border, as between classes 11
                // and 0.
                if (d == 1 || d == 11)
                    pc = tone;
            }
        }
        return pcs;
    }

    // Moves a melody note to the closest pitch that suits the bar's chord. Strong notes may land
    // on chord tones only, others on the adapted scale. At equal distance the class listed first
    // wins.
    int fitPitch(int target, int bar, bool strong) const
    {
        std::vector<int> pcs;
        if (strong)
        {
            const Chord& chord = chordAt(bar);
            for (int interval : chordIntervals(chord.quality))
                pcs.push_back(wrap12(mSpec.keyRoot + chord.root + interval));
        }
        else
            pcs = chordScale(bar);
        int best = target;
        int bestDistance = 99;
        for (int pc : pcs)
        {
            const int p = nearestOfClass(pc, target);
            if (std::abs(p - target) < bestDistance)
            {
                best = p;
                bestDistance = std::abs(p - target);
            }
        }
        return best;
    }

    // Two bars of melody. Phrases go: statement, sequence a step higher, statement, cadence.
    void lead(const Section& section, int bar, int phrase)
    {
        const Motif& theme = mMotifs[section.motif];
        // The cadence has its own note list, so the stored theme stays intact for later phrases.
        const Motif notes = phrase == 3 ? cadence(theme) : theme;
        // Two degrees are added to the motif's scale degrees, not semitones, so the sequence stays
        // in the key.
        const int shift = phrase == 1 ? 2 : 0;
        const int base = mSpec.keyRoot + 24 + (section.leadUp ? 12 : 0);
        const int n = int(mSpec.scale.size());
        for (size_t k = 0; k < notes.size(); ++k)
        {
            const MotifNote& note = notes[k];
            const int degree = note.degree + shift;
            // Division rounded down, since C++ rounds towards zero. With seven degrees, -2 gives
            // octave -1 and index 5, a sixth degree below the root; 9 gives octave 1 and index 2.
            const int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
            const int target = base + 12 * octave + mSpec.scale[size_t(degree - octave * n)];
            // The second half of the motif sounds over the next bar's chord, so it must be fitted
            // to that one.
            const int noteBar = bar + note.step / 16;
            int pitch;
            // The closing note goes to the chord's root itself, where fitPitch could settle on the
            // third or fifth.
            if (phrase == 3 && k + 1 == notes.size())
                pitch = nearestOfClass(wrap12(mSpec.keyRoot + chordAt(noteBar).root), target);
            else
                pitch = fitPitch(target, noteBar, note.step % 8 == 0);
            add(Instrument::Lead, bar * 16 + note.step, note.length * 0.92, pitch, 0.7f, 0.1f);
        }
    }

public:
    // Kick positions in steps from the loop's start, filled by compose and read afterwards for the
    // ducking.
    std::vector<int> mKicks;

private:
    const TrackSpec& mSpec;
    Random mRandom;
    Motif mMotifs[2];
    std::vector<Note> mNotes;
};

// Levels of one instrument. The reverb and echo amounts are multiplied by gain when sent, so
// changing gain keeps the balance of dry and wet: the arpeggio's echo send is 0.16 * 0.35 = 0.056.
struct Mix
{
    float gain;
    float reverb;
    float echo;
    // Applies to the direct sound only; the sends are not dipped by the kick.
    bool ducked;
};

Mix mixOf(Instrument instrument)
{
    switch (instrument)
    {
    case Instrument::Kick:
        return {0.95f, 0.0f, 0.0f, false};
    case Instrument::Snare:
        return {0.55f, 0.25f, 0.0f, false};
    case Instrument::HatClosed:
    case Instrument::HatOpen:
        return {0.22f, 0.05f, 0.0f, false};
    case Instrument::Crash:
        return {0.3f, 0.2f, 0.0f, false};
    case Instrument::Tom:
        return {0.55f, 0.25f, 0.0f, false};
    case Instrument::Bass:
        return {0.5f, 0.0f, 0.0f, true};
    case Instrument::Pad:
        return {0.22f, 0.45f, 0.0f, true};
    case Instrument::Arp:
        return {0.16f, 0.25f, 0.35f, true};
    case Instrument::Lead:
        return {0.26f, 0.35f, 0.25f, false};
    }
    return {0.0f, 0.0f, 0.0f, false};
}

} // namespace

// The lists are filled in by position, so reordering the fields of a track or section would change
// their meaning here. Chord roots are semitones above the key's root: {8, "M"} in key 45 is the
// major chord on 53.
std::vector<TrackSpec> soundtrack()
{
    // Leaves out the lead, which sections add for themselves.
    const unsigned all = Drums | Bass | Pad | Arp;
    std::vector<TrackSpec> tracks;
    // The front-end theme: slow, wide, a melody over a half-time beat.
    tracks.push_back({"lumen2008.ogg",
                      2008,
                      0x5a0a2008,
                      96.0f,
                      45,
                      Minor,
                      {{0, "m"}, {8, "M"}, {3, "M"}, {10, "M"}},
                      0,
                      2,
                      {{4, Pad | Arp, 0, 0, false, 0.3f, false, false},
                       {8, all | Lead, 0, 0, false, 0.6f, true, true},
                       {8, Pad | Arp | Bass | Hats | Lead, 0, 1, false, 0.5f, false, false},
                       {8, all | Lead, 0, 0, true, 1.0f, true, true},
                       {2, Pad | Arp, 0, 0, false, 0.4f, false, false}}});
    // First level: a dorian groove.
    tracks.push_back({"level01.ogg",
                      101,
                      0x5a0a0101,
                      112.0f,
                      38,
                      Dorian,
                      {{0, "m7"}, {5, "M"}, {0, "m7"}, {10, "M"}},
                      1,
                      0,
                      {{4, Hats | Kick | Pad | Bass, 1, 0, false, 0.4f, true, false},
                       {8, all, 1, 0, false, 0.6f, true, true},
                       {8, all | Lead, 1, 0, false, 0.7f, true, true},
                       {8, Pad | Arp | Hats | Lead, 1, 1, false, 0.5f, false, false},
                       {8, all | Lead, 1, 0, true, 1.0f, true, true}}});
    // Second level: four on the floor in E minor.
    tracks.push_back({"level02.ogg",
                      202,
                      0x5a0a0202,
                      126.0f,
                      40,
                      HarmonicMinor,
                      {{0, "m"}, {8, "M"}, {5, "m"}, {7, "M"}},
                      2,
                      1,
                      {{4, Kick | Hats | Bass, 2, 0, false, 0.3f, true, false},
                       {8, all, 2, 0, false, 0.6f, true, true},
                       {8, all | Lead, 2, 0, false, 0.8f, true, true},
                       {8, Pad | Arp | Lead | Hats, 2, 1, false, 0.5f, true, false},
                       {8, all | Lead, 2, 0, true, 1.0f, false, true},
                       {4, Drums | Bass, 2, 0, false, 0.5f, true, false}}});
    // Finale: driving, with a half-time breakdown.
    tracks.push_back({"level03.ogg",
                      303,
                      0x5a0a0303,
                      140.0f,
                      36,
                      HarmonicMinor,
                      {{0, "m"}, {8, "M"}, {3, "M"}, {10, "M"}, {5, "m"}, {8, "M"}, {7, "M"}, {7, "7"}},
                      3,
                      1,
                      {{4, Kick | Hats | Bass | Pad, 3, 0, false, 0.4f, true, false},
                       {8, all, 3, 0, false, 0.7f, true, true},
                       {8, all | Lead, 3, 0, false, 0.8f, true, true},
                       {8, all | Lead, 3, 1, false, 0.9f, true, true},
                       {8, Pad | Bass | Kick | Snare | Lead, 0, 1, false, 0.5f, true, false},
                       {8, all | Lead, 3, 0, true, 1.0f, true, true}}});
    return tracks;
}

// Composes a track, mixes it and returns interleaved stereo. The form needs at least one bar,
// because positions are taken modulo the loop's length.
std::vector<float> renderTrack(const TrackSpec& spec)
{
    Composer composer(spec);
    const std::vector<Note> notes = composer.compose();
    const double stepSeconds = 60.0 / spec.bpm / 4.0;
    // At 96 bpm a step lasts 0.15625 s, so 30 bars of 16 steps make exactly 75 s.
    const size_t length = size_t(std::llround(composer.totalBars() * 16 * stepSeconds * Rate));
    // Each position is rounded from the loop's start, not added up step by step, so rounding
    // errors do not pile up. The modulo catches a position that reaches the loop's end.
    auto sampleAt = [&](double step) { return size_t(std::llround(step * stepSeconds * Rate)) % length; };

    Bus dry(length), ducked(length), reverbSend(length), echoSend(length);
    // A separate generator for the sound of the instruments, so rendering does not depend on how
    // many draws the composer made.
    Random random(spec.seed * 7919 + 17);
    // Like a sampler, the band plays each distinct note once and reuses the recording.
    std::map<std::tuple<int, int, long, int, int>, Buffer> rendered;
    for (const Note& note : notes)
    {
        // Length is rounded to an eighth of a step, velocity and brightness to hundredths; notes
        // equal after rounding share the first one's recording. Pan is left out because it is
        // applied when mixing. A new field that changes the sound in renderNote must be added
        // here, or notes would get the wrong recording.
        const auto key = std::make_tuple(int(note.instrument), note.pitch, std::lround(note.length * 8.0),
                                         int(std::lround(note.velocity * 100.0f)),
                                         int(std::lround(note.brightness * 100.0f)));
        auto found = rendered.find(key);
        if (found == rendered.end())
            found = rendered.emplace(key, renderNote(note, float(note.length * stepSeconds), random)).first;
        const Buffer& sound = found->second;
        const Mix mix = mixOf(note.instrument);
        const size_t start = sampleAt(note.start);
        (mix.ducked ? ducked : dry).add(sound, start, note.pan, mix.gain);
        if (mix.reverb > 0.0f)
            reverbSend.add(sound, start, note.pan, mix.gain * mix.reverb);
        if (mix.echo > 0.0f)
            echoSend.add(sound, start, note.pan, mix.gain * mix.echo);
    }
    reverb(reverbSend);
    // Three sixteenths follow the tempo: 0.469 s at 96 bpm.
    echo(echoSend, size_t(std::llround(3 * stepSeconds * Rate)));

    // The kick pushes the bass and pads down for a moment (the pumping of dance music);
    // the envelope is computed over two laps so it wraps too.
    std::vector<float> duck(length, 1.0f);
    {
        std::vector<bool> kickAt(length, false);
        for (int k : composer.mKicks)
            kickAt[sampleAt(k)] = true;
        // Seconds since the last kick. The large start value stands for no recent kick; the second
        // lap replaces it with the real time carried over from the loop's end.
        float since = 10.0f;
        for (int lap = 0; lap < 2; ++lap)
            for (size_t i = 0; i < length; ++i)
            {
                since = kickAt[i] ? 0.0f : since + 1.0f / Rate;
                duck[i] = 1.0f - 0.45f * decay(since, 0.09f);
            }
    }

    std::vector<float> out(length * 2);
    DcBlocker dcL(25.0f), dcR(25.0f);
    // Two laps again: the DC blockers keep state, so the first lap settles them and the second
    // overwrites its output. A single lap would start from silence and leave a step at the seam.
    for (int lap = 0; lap < 2; ++lap)
        for (size_t i = 0; i < length; ++i)
        {
            const float l =
                dry.left[i] + duck[i] * ducked.left[i] + 0.3f * reverbSend.left[i] + echoSend.left[i];
            const float r =
                dry.right[i] + duck[i] * ducked.right[i] + 0.3f * reverbSend.right[i] + echoSend.right[i];
            out[2 * i] = dcL.process(l);
            out[2 * i + 1] = dcR.process(r);
        }
    // Gentle saturation glues the mix and keeps peaks well below full scale.
    normalize(out, 1.0f);
    const float drive = 1.8f;
    for (float& v : out)
        v = std::tanh(drive * v) / std::tanh(drive);
    normalize(out, 0.89f);
    return out;
}

} // namespace Audiogen
