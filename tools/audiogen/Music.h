// The music: a small composer that writes chord progressions, bass lines, beats, arpeggios
// and melodies into a loop and renders them with the synthesis kit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Audiogen
{

// One chord: root in semitones above the key's root and a quality ("m", "M", "m7", "7", "M7", "sus2",
// "sus4").
struct Chord
{
    int root;
    std::string quality;
};

enum Part : unsigned
{
    Kick = 1,
    Snare = 2,
    Hats = 4,
    Bass = 8,
    Pad = 16,
    Arp = 32,
    Lead = 64,
    Drums = Kick | Snare | Hats,
};

struct Section
{
    int bars;
    unsigned parts;
    int drumStyle;
    // Which melody the lead plays (0 or 1) and whether an octave up.
    int motif;
    bool leadUp;
    // 0 (dark) .. 1 (open) filters of pads and arpeggios.
    float brightness;
    // A drum fill in the last bar and a crash at the start.
    bool fill;
    bool crash;
};

struct TrackSpec
{
    std::string file;
    uint64_t seed;
    int serial;
    float bpm;
    int keyRoot; // MIDI note of the key's root in the bass register's octave above (e.g. 45 = A2)
    std::vector<int> scale;
    std::vector<Chord> progression; // one chord per bar, repeating
    int bassStyle;
    int arpStyle;
    std::vector<Section> form;
};

// The soundtrack: the front-end theme and one track per level.
std::vector<TrackSpec> soundtrack();

// Renders one track as interleaved stereo floats in [-1, 1] at 44.1 kHz; the end runs
// seamlessly into the start.
std::vector<float> renderTrack(const TrackSpec& spec);

} // namespace Audiogen
