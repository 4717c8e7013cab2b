// The sound effects: GUI, player, enemies, pick-ups, teleporters, CE powers, weapons,
// impacts and explosions. Each recipe is a few layered oscillators, filtered noise and
// envelopes; every sound is mono 44.1 kHz, DC-free, normalised below full scale and faded at
// both ends (loops instead repeat seamlessly).
#include "Effects.h"

#include "Synth.h"

#include <functional>
#include <string>

namespace Audiogen
{

using namespace Synth;

namespace
{

// The finishing every one-shot gets: no DC, a level, and fades at both ends.
Buffer finish(Buffer sound, float level, float fadeIn = 0.002f, float fadeOut = 0.03f)
{
    // The order matters: taking out the offset after the fades would lift the faded ends off zero
    // again, and the level comes last because both earlier steps can change the peak.
    removeDc(sound);
    fadeEnds(sound, fadeIn, fadeOut);
    normalize(sound, level);
    return sound;
}

// A voice: a glottal buzz through three formant filters, with breath.
struct Voice
{
    // The pitch glides from startHz to endHz with time constant glideTau, in seconds. The voice
    // tables fill this struct by position, so a field moved here silently changes their meaning.
    float startHz, endHz, glideTau;
    float formants[3];
    // The length is in seconds; attack and tau shape the loudness envelope.
    float length, attack, tau;
    float breath;
    // Depth of a 31 Hz pitch wobble: 1.0 swings the pitch by 8 % either way, 0.3 by 2.4 %.
    float roughness;
};

// Returns the raw voice; makeEffects passes it through finish. Oscillators and filters carry their
// state from sample to sample, so they live outside the lambda and are captured by reference, as
// in the other recipes.
Buffer voice(const Voice& v, Random& random)
{
    // Starting mid-cycle, the saw begins at zero: no step for the formants to ring on.
    Oscillator glottis(0.5f), wobble;
    Filter f1, f2, f3, breathFilter, smooth;
    float jitter = 0.0f;
    return render(v.length,
                  [&](float t)
                  {
                      // A one-pole low-pass over noise, so the pitch drifts instead of hissing.
                      // The weights add up to 1, which keeps jitter within the range of the noise,
                      // and its memory is about 200 samples, or 4.5 ms.
                      jitter = 0.995f * jitter + 0.005f * random.noise();
                      const float hz = glide(t, v.startHz, v.endHz, v.glideTau) * (1.0f + 0.6f * jitter) *
                                       (1.0f + v.roughness * 0.08f * wobble.sine(31.0f));
                      // Takes the edge off the saw before the formants; the breath is added after
                      // this filter and keeps its own band.
                      const float source = smooth.low(glottis.saw(hz), 3500.0f);
                      const float air = v.breath * breathFilter.band(random.noise(), 1600.0f, 0.3f);
                      const float excite = source + air;
                      const float shaped = f1.band(excite, v.formants[0], 0.85f) +
                                           0.5f * f2.band(excite, v.formants[1], 0.85f) +
                                           0.25f * f3.band(excite, v.formants[2], 0.8f);
                      return shaped * hit(t, v.attack, v.tau);
                  });
}

Buffer guiClick(Random& random)
{
    Filter tick;
    Oscillator tone, overtone;
    // The noise tick dies with a time constant of 2 ms, so the default 2 ms fade-in would swallow
    // much of it; 0.5 ms leaves the attack intact.
    return finish(render(0.07f,
                         [&](float t)
                         {
                             return 0.6f * tick.high(random.noise(), 3000.0f) * decay(t, 0.002f) +
                                    tone.sine(1800.0f) * decay(t, 0.012f) +
                                    0.3f * overtone.sine(3650.0f) * decay(t, 0.006f);
                         }),
                  0.55f, 0.0005f, 0.02f);
}

// A soft FM bell.
Buffer bell(float hz, float seconds, float tau)
{
    Oscillator modulator;
    return render(seconds,
                  [&](float t)
                  {
                      // The modulation depth fades faster than the loudness, so the strike is
                      // bright and the ring ends close to a pure sine. The ratio 1.41 is not a
                      // whole number, which makes the overtones inharmonic, like metal.
                      const float index = 2.5f * decay(t, tau * 0.4f);
                      const float mod = index * modulator.sine(hz * 1.41f);
                      // The phase can be computed straight from t because hz is constant; a
                      // gliding pitch needs an oscillator that accumulates its phase.
                      return std::sin(TwoPi * hz * t + mod) * hit(t, 0.003f, tau);
                  });
}

Buffer guiEffect(Random&)
{
    // The buffer starts empty and takes its length from the parts: the first bell ends at 0.8 s,
    // the second at 0.09 + 0.7 = 0.79 s. The notes lie seven semitones apart, a fifth.
    Buffer out;
    addInto(out, bell(midiToHz(88), 0.8f, 0.22f), 0.0f, 0.8f);
    addInto(out, bell(midiToHz(95), 0.7f, 0.25f), 0.09f, 0.7f);
    return finish(out, 0.55f);
}

// Hurt grunts of the player and groans of the soldiers.
const Voice PlayerVoices[3] = {
    {185.0f, 120.0f, 0.12f, {640.0f, 1190.0f, 2390.0f}, 0.38f, 0.012f, 0.09f, 0.25f, 0.3f},
    {170.0f, 110.0f, 0.10f, {780.0f, 1150.0f, 2800.0f}, 0.42f, 0.010f, 0.11f, 0.35f, 0.5f},
    {205.0f, 135.0f, 0.08f, {560.0f, 1700.0f, 2500.0f}, 0.33f, 0.008f, 0.08f, 0.3f, 0.4f},
};
// Same field order as Voice. Against the player these start lower, at 105 to 130 Hz instead of 170
// to 205, last about twice as long and are rougher.
const Voice EnemyVoices[3] = {
    {118.0f, 78.0f, 0.25f, {420.0f, 820.0f, 2500.0f}, 0.75f, 0.03f, 0.25f, 0.2f, 0.8f},
    {105.0f, 70.0f, 0.30f, {520.0f, 950.0f, 2450.0f}, 0.85f, 0.04f, 0.30f, 0.25f, 1.0f},
    {130.0f, 88.0f, 0.18f, {380.0f, 760.0f, 2600.0f}, 0.65f, 0.02f, 0.20f, 0.3f, 0.9f},
};

Buffer notEnoughCE(Random&)
{
    Oscillator a, b;
    Filter lp;
    return finish(render(0.46f,
                         [&](float t)
                         {
                             const float first =
                                 a.pulse(220.0f, 0.4f) * adsr(t, 0.15f, 0.005f, 0.05f, 0.8f, 0.02f);
                             // The second, lower beep starts at 0.2 s. Before that its envelope is
                             // asked for a negative time and has to give silence.
                             const float second =
                                 b.pulse(165.0f, 0.4f) * adsr(t - 0.2f, 0.17f, 0.005f, 0.05f, 0.8f, 0.03f);
                             return lp.low(first + second, 1400.0f, 0.2f);
                         }),
                  0.6f);
}

Buffer emp(Random& random)
{
    Oscillator sweep, sub;
    Filter hiss, crack;
    float spark = 0.0f;
    return finish(render(1.5f,
                         [&](float t)
                         {
                             // The chance is per sample: at 44.1 kHz, 0.004 means about 176 sparks
                             // a second at the start, thinning out as the decay falls.
                             if (random.chance(0.004f * decay(t, 0.5f)))
                                 spark = random.noise();
                             // Each spark fades over about 250 samples, or 6 ms. A new one
                             // replaces the old value instead of adding to it, so sparks cannot
                             // pile up.
                             spark *= 0.996f;
                             const float tone = sweep.sine(glide(t, 1100.0f, 55.0f, 0.25f)) * decay(t, 0.5f);
                             const float body =
                                 0.6f * sub.saw(glide(t, 220.0f, 40.0f, 0.3f)) * decay(t, 0.35f);
                             const float wash =
                                 0.7f * hiss.band(random.noise(), glide(t, 5000.0f, 300.0f, 0.35f), 0.6f) *
                                 hit(t, 0.02f, 0.45f);
                             const float snap = crack.high(random.noise(), 2000.0f) * decay(t, 0.015f);
                             return tone + body + wash + snap + 0.5f * spark;
                         }),
                  0.9f, 0.001f, 0.1f);
}

Buffer heal(Random& random)
{
    Buffer out;
    const int notes[] = {72, 76, 79, 84, 88};
    for (int n = 0; n < 5; ++n)
    {
        // New oscillators for each note, so each starts from its own initial phase. Capturing them
        // by reference works because render has finished before they go out of scope.
        Oscillator a, b, c;
        const float hz = midiToHz(float(notes[n]));
        addInto(out,
                render(0.9f,
                       [&](float t) {
                           // The second sine is 0.3 % sharp and beats slowly against the first,
                           // about 1.6 times a second on the lowest note.
                           return (a.sine(hz) + 0.5f * b.sine(hz * 1.003f) + 0.25f * c.triangle(hz * 2.0f)) *
                                  hit(t, 0.01f, 0.35f);
                       }),
                0.08f * float(n), 0.8f);
    }
    Filter shimmer;
    // Notes start 0.08 s apart, so the last one ends at 0.32 + 0.9 = 1.22 s; this 1.3 s layer sets
    // the total length. Its half-sine swell is zero at both ends, and the min keeps it from
    // turning negative past the end.
    addInto(out, render(1.3f,
                        [&](float t) {
                            return 0.15f * shimmer.band(random.noise(), 7000.0f, 0.5f) *
                                   std::sin(Pi * std::min(t / 1.3f, 1.0f));
                        }));
    return finish(out, 0.6f, 0.003f, 0.15f);
}

Buffer pickupWeapon(Random& random)
{
    Buffer out;
    Filter tick, clack, thumpFilter;
    Oscillator ring1, ring2, ring3, thump;
    addInto(out, render(0.2f,
                        [&](float t)
                        {
                            return 0.8f * tick.high(random.noise(), 2500.0f) * decay(t, 0.006f) +
                                   (0.4f * ring1.sine(1250.0f) + 0.25f * ring2.sine(2730.0f) +
                                    0.15f * ring3.sine(4100.0f)) *
                                       decay(t, 0.05f);
                        }));
    // The clack and thump follow the first tick by 0.11 s, so the pick-up is heard as two separate
    // contacts; the sound ends at 0.36 s.
    addInto(out,
            render(0.25f,
                   [&](float t)
                   {
                       return clack.band(random.noise(), 1200.0f, 0.5f) * decay(t, 0.02f) +
                              0.8f * thumpFilter.low(thump.sine(glide(t, 220.0f, 120.0f, 0.02f)), 800.0f) *
                                  decay(t, 0.04f);
                   }),
            0.11f);
    return finish(out, 0.75f, 0.0005f);
}

Buffer itemPickup(Random&)
{
    Oscillator a, b;
    Filter lp;
    return finish(render(0.32f,
                         [&](float t)
                         {
                             const float first =
                                 a.pulse(glide(t, 660.0f, 1320.0f, 0.015f), 0.3f) * hit(t, 0.003f, 0.05f);
                             // The second blip enters at 0.07 s, at the pitch the first one was
                             // rising to, and climbs on to 1760 Hz. It overlaps the tail of the
                             // first.
                             const float second = b.pulse(glide(t - 0.07f, 1320.0f, 1760.0f, 0.015f), 0.3f) *
                                                  hit(t - 0.07f, 0.003f, 0.08f);
                             return lp.low(first + second, 5000.0f);
                         }),
                  0.5f, 0.001f);
}

Buffer activateTeleporter(Random&)
{
    Oscillator hum, tone, trem;
    Filter lp;
    return finish(render(1.6f,
                         [&](float t)
                         {
                             // Progress from 0 to 1 drives the whole build-up: the saw climbs from
                             // 55 to 110 Hz, its filter opens from 200 to 3000 Hz, slowly at first
                             // because of the square, and the sine rises two octaves from 220 to
                             // 880 Hz.
                             const float u = t / 1.6f;
                             const float body =
                                 lp.low(hum.saw(55.0f * (1.0f + u)), 200.0f + 2800.0f * u * u, 0.5f) * 0.7f;
                             const float sing = 0.4f * tone.sine(220.0f * std::pow(4.0f, u));
                             // Loudness swings between 0.5 and 1.0, and the rate rises from 4 to
                             // 18 Hz.
                             const float wobble = 0.75f + 0.25f * trem.sine(4.0f + 14.0f * u);
                             return (body + sing) * wobble * std::min(1.0f, t / 0.3f);
                         }),
                  0.7f, 0.01f, 0.12f);
}

Buffer teleporter(Random& random)
{
    Oscillator g1, g2;
    Filter whoosh;
    Buffer out = render(1.3f,
                        [&](float t)
                        {
                            const float u = t / 1.3f;
                            // The two branches meet at 4800 Hz when u = 0.4 (300 times 16), so the
                            // filter does not jump; from there the sweep falls to 864 Hz at the
                            // end.
                            const float sweepHz = u < 0.4f ? 300.0f * std::pow(16.0f, u / 0.4f)
                                                           : 4800.0f * std::pow(0.18f, (u - 0.4f) / 0.6f);
                            const float air = whoosh.band(random.noise(), sweepHz, 0.7f) * std::sin(Pi * u);
                            // The two sines start 12 Hz apart and close to 2 Hz, so their beating
                            // slows down as the pitch falls.
                            const float fall = (g1.sine(glide(t, 1600.0f, 180.0f, 0.4f)) +
                                                0.6f * g2.sine(glide(t, 1612.0f, 182.0f, 0.4f))) *
                                               hit(t, 0.05f, 0.5f);
                            return air + 0.35f * fall;
                        });
    for (int i = 0; i < 9; ++i)
    {
        Oscillator ping;
        // Drawn once per ping, outside the lambda, so the pitch holds for its whole length. The
        // latest ping ends by 0.9 + 0.15 = 1.05 s and leaves the 1.3 s length as it is.
        const float hz = random.range(2500.0f, 5500.0f);
        addInto(out, render(0.15f, [&](float t) { return 0.25f * ping.sine(hz) * hit(t, 0.002f, 0.03f); }),
                random.range(0.05f, 0.9f));
    }
    return finish(out, 0.7f, 0.005f, 0.1f);
}

// The kamikaze's engine whine with a warning beep, 1 s, repeating seamlessly: every
// frequency makes whole cycles in the loop and the filter runs a lap before it is kept.
Buffer kamikazeLoop(Random&)
{
    const float seconds = 1.0f;
    const size_t length = frames(seconds);
    Oscillator a, b, beep;
    Filter lp;
    Buffer out(length);
    // The first lap only settles the filter and the second overwrites it. The oscillators run on
    // across the seam, so 180, 182 and 1760 Hz must stay whole numbers of cycles per loop; 180.5
    // Hz would end half a cycle off and click at each repeat.
    for (int lap = 0; lap < 2; ++lap)
        for (size_t i = 0; i < length; ++i)
        {
            const float t = float(i) / Rate;
            const float whine = lp.low(a.saw(180.0f) + b.saw(182.0f), 1300.0f, 0.4f);
            // Four beeps per loop, each a 70 ms half-sine that begins and ends at zero, so it can
            // be cut in and out without a click.
            const float beat = std::fmod(t, 0.25f);
            const float beepEnvelope = beat < 0.07f ? std::sin(Pi * beat / 0.07f) : 0.0f;
            out[i] = 0.5f * whine + 0.35f * beep.sine(1760.0f) * beepEnvelope;
        }
    // Skips finish on purpose: its fades would put a dip in the sound at each repeat.
    normalize(out, 0.7f);
    return out;
}

Buffer ceAbsorb(Random& random)
{
    Oscillator o[6];
    Filter flow;
    // Near-equal pairs make the hum pulse slowly: 110 against 110.7 Hz beats at 0.7 Hz, 220
    // against 220.9 Hz at 0.9 Hz.
    const float hz[6] = {110.0f, 110.7f, 165.0f, 220.0f, 220.9f, 330.0f};
    const float gain[6] = {0.5f, 0.4f, 0.3f, 0.3f, 0.2f, 0.12f};
    return finish(render(1.6f,
                         [&](float t)
                         {
                             float hum = 0.0f;
                             for (int k = 0; k < 6; ++k)
                                 hum += gain[k] * o[k].sine(hz[k]);
                             const float stream =
                                 0.2f * flow.band(random.noise(), 1500.0f + 1500.0f * t, 0.7f);
                             return (hum + stream) * std::sin(Pi * std::min(t / 1.6f, 1.0f));
                         }),
                  0.6f, 0.01f, 0.1f);
}

// A gunshot: a bright crack, a body of band-passed noise, a low thump and a tail.
struct Shot
{
    // Filled by position in makeEffects. The crack has no gain and serves as the reference for the
    // others. Since the result is normalised to the same level for each weapon, the gains set the
    // balance of the layers, not the loudness.
    float seconds;
    float crackHz, crackTau;
    float bodyHz, bodyTau, bodyGain;
    float thumpFrom, thumpTo, thumpTau, thumpGain;
    float tailHz, tailTau, tailGain;
};

Buffer shot(const Shot& s, Random& random)
{
    Filter crack, body, tail;
    Oscillator thump;
    return finish(render(s.seconds,
                         [&](float t)
                         {
                             // One noise value feeds all three filters, so crack, body and tail
                             // are parts of the same burst instead of three unrelated hisses.
                             const float n = random.noise();
                             return crack.high(n, s.crackHz) * decay(t, s.crackTau) +
                                    s.bodyGain * body.band(n, s.bodyHz, 0.3f) * decay(t, s.bodyTau) +
                                    s.thumpGain * thump.sine(glide(t, s.thumpFrom, s.thumpTo, 0.03f)) *
                                        hit(t, 0.001f, s.thumpTau) +
                                    s.tailGain * tail.low(n, s.tailHz) * hit(t, 0.01f, s.tailTau);
                         }),
                  0.9f, 0.0005f, 0.05f);
}

Buffer robotShot(Random& random)
{
    Oscillator zap;
    Filter bp, crack;
    return finish(render(0.4f,
                         [&](float t)
                         {
                             // The filter falls along with the pulse but more slowly, 0.1 s
                             // against 0.07 s, so the zap gets brighter relative to its pitch as
                             // it drops.
                             const float tone = bp.band(zap.pulse(glide(t, 1900.0f, 280.0f, 0.07f), 0.3f),
                                                        glide(t, 3000.0f, 600.0f, 0.1f), 0.6f);
                             return tone * hit(t, 0.002f, 0.1f) +
                                    0.5f * crack.high(random.noise(), 3000.0f) * decay(t, 0.01f);
                         }),
                  0.8f, 0.0005f);
}

Buffer impactMetal(Random& random)
{
    // The overtone ratios of a freely vibrating bar, which the ear takes for struck metal. Higher
    // partials are quieter, by 1/(k + 1), and die sooner. The highest lies near 7770 Hz, well
    // below half the sample rate.
    const float ratios[4] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float taus[4] = {0.15f, 0.09f, 0.05f, 0.03f};
    Oscillator partial[4];
    Filter tick;
    return finish(render(0.45f,
                         [&](float t)
                         {
                             float ring = 0.0f;
                             for (int k = 0; k < 4; ++k)
                                 ring +=
                                     partial[k].sine(870.0f * ratios[k]) * decay(t, taus[k]) / float(k + 1);
                             return ring + tick.high(random.noise(), 4000.0f) * decay(t, 0.004f);
                         }),
                  0.75f, 0.0005f);
}

Buffer impactConcrete(Random& random)
{
    Oscillator thud;
    Filter grit;
    Buffer out = render(0.3f,
                        [&](float t)
                        {
                            return thud.sine(glide(t, 180.0f, 90.0f, 0.02f)) * decay(t, 0.025f) +
                                   grit.band(random.noise(), 900.0f, 0.3f) * decay(t, 0.035f);
                        });
    // Five short grains scattered after the hit. The latest ends by 0.18 + 0.05 = 0.23 s, inside
    // the 0.3 s of the main layer.
    for (int i = 0; i < 5; ++i)
    {
        Filter debris;
        const float hz = random.range(1500.0f, 3500.0f);
        addInto(out,
                render(0.05f, [&](float t)
                       { return 0.3f * debris.band(random.noise(), hz, 0.5f) * decay(t, 0.006f); }),
                random.range(0.03f, 0.18f));
    }
    return finish(out, 0.75f, 0.0005f);
}

Buffer impactFlesh(Random& random)
{
    Oscillator thump;
    Filter wet, soft;
    return finish(render(0.25f,
                         [&](float t)
                         {
                             return thump.sine(glide(t, 120.0f, 70.0f, 0.03f)) * decay(t, 0.04f) +
                                    0.8f * wet.band(soft.low(random.noise(), 600.0f), 320.0f, 0.7f) *
                                        decay(t, 0.05f);
                         }),
                  0.75f, 0.001f);
}

struct Blast
{
    // Filled by position. boomTau and noiseTau each do double duty: in full they time the loudness
    // of their layer, halved they time its falling pitch or cutoff.
    float seconds, boomFrom, boomTo, boomTau, noiseTau, rumbleTau, crackleTime;
};

Buffer explosion(const Blast& b, Random& random)
{
    Oscillator boom;
    Filter crack, body, rumble;
    float crackle = 0.0f;
    return finish(render(b.seconds,
                         [&](float t)
                         {
                             const float n = random.noise();
                             // Chance per sample, about 132 crackles a second at first. Each fades
                             // over some 100 samples, or 2 ms, much shorter than the sparks in
                             // emp.
                             if (random.chance(0.003f * decay(t, b.crackleTime)))
                                 crackle = random.noise();
                             crackle *= 0.99f;
                             return 0.7f * crack.high(n, 1500.0f) * decay(t, 0.02f) +
                                    boom.sine(glide(t, b.boomFrom, b.boomTo, b.boomTau * 0.5f)) *
                                        hit(t, 0.003f, b.boomTau) +
                                    1.2f * body.low(n, glide(t, 3500.0f, 180.0f, b.noiseTau * 0.5f)) *
                                        hit(t, 0.005f, b.noiseTau) +
                                    1.5f * rumble.low(n, 140.0f) * hit(t, 0.05f, b.rumbleTau) +
                                    0.6f * crackle;
                         }),
                  0.92f, 0.0005f, 0.2f);
}

} // namespace

std::vector<EffectSound> makeEffects()
{
    std::vector<EffectSound> out;
    uint64_t seed = 1;
    auto add = [&](const std::string& file, const std::function<Buffer(Random&)>& make, bool loop = false)
    {
        // Each sound gets its own generator, seeded by its place in the list: gui_click has 1,
        // gui_effect 2, player_hurt_01 3, enemy_groan_01 4. Recipes that ignore the generator use
        // up a seed too. Inserting or moving an entry therefore changes the noise of the ones
        // after it; adding at the end leaves them alone.
        Random random(seed++);
        out.push_back({file, make(random), loop});
    };
    add("gui_click.wav", guiClick);
    add("gui_effect.wav", guiEffect);
    for (int v = 0; v < 3; ++v)
    {
        const std::string n = std::to_string(v + 1);
        add("player_hurt_0" + n + ".wav",
            [v](Random& r) { return finish(voice(PlayerVoices[v], r), 0.85f, 0.003f, 0.05f); });
        add("enemy_groan_0" + n + ".wav",
            [v](Random& r) { return finish(voice(EnemyVoices[v], r), 0.85f, 0.005f, 0.08f); });
    }
    add("not_enough_ce_01.wav", notEnoughCE);
    add("emp.wav", emp);
    add("heal.wav", heal);
    add("pickup_weapon_01.wav", pickupWeapon);
    add("item_pickup_01.wav", itemPickup);
    add("activate_teleporter.wav", activateTeleporter);
    add("teleporter.wav", teleporter);
    // The one entry marked as a loop, matching the recipe that skips the end fades.
    add("kamikaze.wav", kamikazeLoop, true);
    add("ce_absorb.wav", ceAbsorb);
    add("pistol_shot.wav",
        [](Random& r)
        {
            return shot(
                {0.35f, 900.0f, 0.02f, 1500.0f, 0.05f, 0.8f, 170.0f, 60.0f, 0.04f, 0.8f, 900.0f, 0.1f, 0.3f},
                r);
        });
    add("shotgun_shot.wav",
        [](Random& r)
        {
            // Longer than the pistol, with a deeper thump and a stronger, slower tail.
            return shot({0.75f, 700.0f, 0.035f, 1100.0f, 0.09f, 1.0f, 120.0f, 40.0f, 0.09f, 1.0f, 450.0f,
                         0.28f, 0.6f},
                        r);
        });
    add("rifle_shot.wav",
        [](Random& r)
        {
            return shot({0.45f, 1600.0f, 0.014f, 900.0f, 0.05f, 0.7f, 135.0f, 55.0f, 0.05f, 0.7f, 700.0f,
                         0.14f, 0.35f},
                        r);
        });
    add("launcher_shot.wav",
        [](Random& r)
        {
            // The crack lasts only about 4 ms and the thump has the largest gain, 1.2, so this is
            // heard as a dull launch more than a bang.
            return shot(
                {0.6f, 2500.0f, 0.004f, 500.0f, 0.08f, 0.7f, 95.0f, 45.0f, 0.12f, 1.2f, 300.0f, 0.12f, 0.3f},
                r);
        });
    add("robot_shot.wav", robotShot);
    add("impact_metal.wav", impactMetal);
    add("impact_concrete.wav", impactConcrete);
    add("impact_flesh.wav", impactFlesh);
    add("explosion.wav",
        [](Random& r) {
            return explosion({2.8f, 75.0f, 28.0f, 0.45f, 0.8f, 1.1f, 0.6f}, r);
        });
    add("explosion_small.wav",
        [](Random& r) {
            // Times are roughly half those of the large explosion, and the boom sits higher, 110
            // to 40 Hz against 75 to 28.
            return explosion({1.6f, 110.0f, 40.0f, 0.25f, 0.4f, 0.55f, 0.3f}, r);
        });
    return out;
}

} // namespace Audiogen
