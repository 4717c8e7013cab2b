/*
 * Parses a line-based text description into a Model, with every problem reported as an exception
 * that names file and line. readLines first flattens the file and its includes into one list of
 * split lines. readModel then walks that list once, taking words from each line through a Cursor
 * and choosing the action by the first word. Two pieces of state carry over from line to line: the
 * defaults for parts and the animation opened last, so the order of lines matters. Checks that
 * need the complete model, such as whether a named bone exists, run after the last line.
 */
#include "ModelFile.h"

#include <OgreMath.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace MeshGen
{

namespace
{

// One line that has words left after splitting. The "file:line" text is kept with it because lines
// of included files end up in the same list, and later errors must still point to their origin.
struct Line
{
    std::vector<std::string> words;
    std::string where;
};

// Being noreturn, it lets callers treat the code after a failed check as reached only with good
// input.
[[noreturn]] void fail(const std::string& where, const std::string& problem)
{
    throw std::runtime_error(where + ": " + problem);
}

// Splits a line into words; "double quotes" keep blanks inside one word, '#' starts a comment.
std::vector<std::string> splitWords(const std::string& text, const std::string& where)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size())
    {
        char c = text[i];
        // Outside quotes a '#' also ends a word it touches, so "box#x" yields just "box"; inside
        // quotes it is ordinary text.
        if (c == '#')
            break;
        // Counting '\r' as a blank lets files with Windows line ends parse the same, without a
        // stray character on the last word.
        if (c == ' ' || c == '\t' || c == '\r')
        {
            ++i;
            continue;
        }
        // A quote is special only where a word begins. The quotes themselves are dropped, so "old
        // wood" in quotes becomes one word of eight characters, and an empty pair gives an empty
        // word.
        if (c == '"')
        {
            size_t end = text.find('"', i + 1);
            if (end == std::string::npos)
                fail(where, "unterminated quote");
            words.push_back(text.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' &&
               text[end] != '#')
            ++end;
        words.push_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

// Appends to the caller's list depth first, so the lines of an included file take the place of its
// include line, and defaults set there hold for what follows.
void readLines(const std::string& path, std::vector<Line>& lines, int depth)
{
    // The first file has depth 0, so eight levels of includes are accepted. The limit also stops a
    // file that includes itself.
    if (depth > 8)
        fail(path, "includes nested too deeply");
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path + ": cannot open the file");
    std::string text;
    int number = 0;
    // Includes are relative to the file that names them: "models/a.model" gives "models/". Without
    // a slash, npos + 1 wraps to 0 and the folder is empty.
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    while (std::getline(in, text))
    {
        // Counted before blank lines are skipped, so the number matches what an editor shows.
        ++number;
        Line line{splitWords(text, path + ":" + std::to_string(number)), path + ":" + std::to_string(number)};
        // Dropping empty lines here guarantees that words[0] exists below and that readModel
        // always finds a command word.
        if (line.words.empty())
            continue;
        if (line.words[0] == "include")
        {
            if (line.words.size() != 2)
                fail(line.where, "include takes one file name");
            readLines(folder + line.words[1], lines, depth + 1);
            continue;
        }
        lines.push_back(std::move(line));
    }
}

// The whole word must be consumed: for "12cm" strtod stops at 'c' and the word is refused. The
// empty word is ruled out first, as its end pointer would also sit on the terminating zero.
bool isNumber(const std::string& word)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return end && *end == '\0';
}

// Reads the words of one line front to back.
class Cursor
{
public:
    // Keeps only a reference, so the line must outlive the cursor.
    explicit Cursor(const Line& line) : mLine(line) {}

    bool done() const { return mNext >= mLine.words.size(); }
    // Looks ahead without consuming, which is how readPart finds the end of an outline of unknown
    // length.
    bool nextIsNumber() const { return !done() && isNumber(mLine.words[mNext]); }

    // Running out of words throws, with the caller's description in the message, so callers never
    // have to test for a missing value.
    std::string word(const char* what)
    {
        if (done())
            fail(mLine.where, std::string("missing ") + what);
        return mLine.words[mNext++];
    }

    float number(const char* what)
    {
        std::string w = word(what);
        if (!isNumber(w))
            fail(mLine.where, std::string("expected a number for ") + what + ", found \"" + w + "\"");
        return float(std::strtod(w.c_str(), nullptr));
    }

    // Goes through float, so "8.0" passes as 8, while 8.5 fails because it differs from int(8.5) =
    // 8.
    int count(const char* what, int minimum)
    {
        float value = number(what);
        if (value != float(int(value)) || int(value) < minimum)
            fail(mLine.where,
                 std::string(what) + " must be a whole number of at least " + std::to_string(minimum));
        return int(value);
    }

    // Three separate statements fix the reading order; as arguments of one constructor call the
    // reads could run in any order and mix up x, y and z.
    Ogre::Vector3 vector(const char* what)
    {
        float x = number(what);
        float y = number(what);
        float z = number(what);
        return Ogre::Vector3(x, y, z);
    }

    const std::string& where() const { return mLine.where; }

private:
    const Line& mLine;
    size_t mNext = 0;
};

// "rot rx ry rz" and "move x y z" after a bone name (keys and poses).
void readTransform(Cursor& cursor, Ogre::Quaternion& rotation, Ogre::Vector3& move)
{
    // Options come in any order and the last of a kind wins. One that is left out keeps the
    // caller's value, so a second pose line with only "move" leaves the earlier rotation in place.
    while (!cursor.done())
    {
        std::string option = cursor.word("option");
        if (option == "rot")
        {
            Ogre::Vector3 degrees = cursor.vector("rot");
            rotation = eulerDegrees(degrees.x, degrees.y, degrees.z);
        }
        else if (option == "move")
            move = cursor.vector("move");
        else
            fail(cursor.where(), "unknown option \"" + option + "\" (rot, move)");
    }
}

// Values set by "default" lines. readPart copies them into each part as it is read, so a default
// affects only the parts after it.
struct Defaults
{
    std::string material;
    std::string bone;
    float uvScale = 100.0f;
};

// Reads the sizes, which are positional, then the named options, which override the copied
// defaults. The order of args is a contract with the builders in Shapes.cpp, which index into it
// directly.
Part readPart(Shape shape, Cursor& cursor, const Defaults& defaults)
{
    Part part;
    part.shape = shape;
    part.material = defaults.material;
    part.bone = defaults.bone;
    part.uvScale = defaults.uvScale;
    part.where = cursor.where();
    switch (shape)
    {
    case Shape::Box:
        for (const char* what : {"width", "height", "depth"})
            part.args.push_back(cursor.number(what));
        break;
    case Shape::Cylinder:
    case Shape::Prism:
    case Shape::Capsule:
        part.args.push_back(cursor.number("radius"));
        part.args.push_back(cursor.number("height"));
        // Stored as float to share the args list; buildCylinder and buildCapsule cast it back to
        // int.
        part.args.push_back(float(cursor.count("sides", 3)));
        break;
    case Shape::Extrude:
        part.args.push_back(cursor.number("depth"));
        // Stops at the first word that is not a number, which then counts as an option.
        while (cursor.nextIsNumber())
            part.args.push_back(cursor.number("outline"));
        // One depth plus x y pairs is always an odd count, and three points make 1 + 6 = 7. Eight
        // values would mean a point without its y.
        if (part.args.size() < 7 || part.args.size() % 2 == 0)
            fail(cursor.where(), "extrude needs a depth and at least three x y points");
        break;
    }
    // Outline coordinates may be zero or negative, so an extrusion skips this loop and has only
    // its depth tested, by the next check.
    for (float value : part.args)
        if (value <= 0.0f && shape != Shape::Extrude)
            fail(cursor.where(), "sizes must be positive");
    if (part.args[0] <= 0.0f)
        fail(cursor.where(), "sizes must be positive");
    // The two half spheres alone take up twice the radius: radius 20 needs a height of 40 or more,
    // or buildCapsule would get a negative body length.
    if (shape == Shape::Capsule && part.args[1] < 2.0f * part.args[0])
        fail(cursor.where(), "a capsule must be at least twice its radius tall");
    // "taper" counts as an unknown option for shapes other than cylinder and prism.
    while (!cursor.done())
    {
        std::string option = cursor.word("option");
        if (option == "at")
            part.at = cursor.vector("at");
        else if (option == "rot")
        {
            Ogre::Vector3 degrees = cursor.vector("rot");
            part.rotation = eulerDegrees(degrees.x, degrees.y, degrees.z);
        }
        else if (option == "material")
            part.material = cursor.word("material name");
        else if (option == "bone")
            part.bone = cursor.word("bone name");
        else if (option == "uvscale")
            part.uvScale = cursor.number("uvscale");
        else if (option == "taper" && (shape == Shape::Cylinder || shape == Shape::Prism))
            part.topRadius = cursor.number("taper");
        else if (option == "for")
        {
            std::string use = cursor.word("visual or collision");
            if (use == "visual")
                part.use = PartUse::Visual;
            else if (use == "collision")
                part.use = PartUse::Collision;
            else
                fail(cursor.where(), "\"for\" takes visual or collision");
        }
        else
            fail(cursor.where(), "unknown option \"" + option + "\"");
    }
    // Tested after the options because "material" and "for collision" can appear anywhere among
    // them. A part used just for collision needs no material.
    if (part.material.empty() && part.use != PartUse::Collision)
        fail(cursor.where(), "part has no material (add \"material M\" or a \"default material M\" line)");
    return part;
}

// Runs once the whole file is read, so a track may name a bone defined further down, and copied
// keys are measured against the length of the animation that received them.
void checkAnimation(const Model& model, const Animation& animation)
{
    for (const Track& track : animation.tracks)
    {
        if (!model.hasBone(track.bone))
            fail(animation.where,
                 "animation \"" + animation.name + "\" moves unknown bone \"" + track.bone + "\"");
        for (const Key& key : track.keys)
            if (key.time < 0.0f || key.time > animation.length)
                fail(animation.where, "animation \"" + animation.name + "\": key of \"" + track.bone +
                                          "\" outside 0.." + std::to_string(animation.length));
        // A loop jumps from its end back to its start, so both ends need the same pose. A track
        // with a single key fails this, since one key cannot lie both at 0 and at a positive
        // length. Tracks with only a pose or waves are exempt.
        if (!animation.loop || track.keys.empty())
            continue;
        const Key& first = track.keys.front();
        const Key& last = track.keys.back();
        // Times are compared exactly, as equal text parses to equal floats; poses get a small
        // tolerance.
        bool closed = first.time == 0.0f && last.time == animation.length &&
                      first.rotation.equals(last.rotation, Ogre::Radian(1e-5f)) &&
                      first.move.positionEquals(last.move, 1e-5f);
        if (!closed)
            fail(animation.where, "looping animation \"" + animation.name + "\": keys of \"" + track.bone +
                                      "\" must start at 0 and end at the length with the same pose");
    }
}

} // namespace

// In a quaternion product the rightmost factor acts first. With rx = 90 and rz = 90, +X turns to
// +Y about Z and then to +Z about X; swapping the factors would end at +Y and change existing
// poses.
Ogre::Quaternion eulerDegrees(float rx, float ry, float rz)
{
    Ogre::Quaternion qx(Ogre::Degree(rx), Ogre::Vector3::UNIT_X);
    Ogre::Quaternion qy(Ogre::Degree(ry), Ogre::Vector3::UNIT_Y);
    Ogre::Quaternion qz(Ogre::Degree(rz), Ogre::Vector3::UNIT_Z);
    return qy * qx * qz;
}

// Finds the bone's track or adds one, so separate wave, pose and key lines for a bone gather in a
// single track. The reference holds only until another track is added, which may move the vector's
// storage.
Track& Animation::track(const std::string& bone)
{
    for (Track& t : tracks)
        if (t.bone == bone)
            return t;
    tracks.push_back(Track{});
    tracks.back().bone = bone;
    return tracks.back();
}

// Compares exact names in a linear search. While bones are being read it sees only those defined
// so far, which readModel uses to enforce parent order.
bool Model::hasBone(const std::string& boneName) const
{
    return std::any_of(bones.begin(), bones.end(), [&](const Bone& b) { return b.name == boneName; });
}

Model readModel(const std::string& path)
{
    std::vector<Line> lines;
    readLines(path, lines, 0);

    Model model;
    Defaults defaults;
    // Points at the newest element of model.animations. Adding an animation can move the others,
    // so the pointer is set again right after each push_back.
    Animation* animation = nullptr;
    for (const Line& line : lines)
    {
        Cursor cursor(line);
        std::string command = cursor.word("command");
        if (command == "model")
            model.name = cursor.word("model name");
        else if (command == "collision")
            model.collision = true;
        else if (command == "default")
        {
            std::string what = cursor.word("what");
            if (what == "material")
                defaults.material = cursor.word("material name");
            else if (what == "bone")
                defaults.bone = cursor.word("bone name");
            else if (what == "uvscale")
                defaults.uvScale = cursor.number("uvscale");
            else
                fail(line.where, "default takes material, bone or uvscale");
        }
        else if (command == "bone")
        {
            Bone bone;
            bone.name = cursor.word("bone name");
            bone.parent = cursor.word("parent bone (or -)");
            if (bone.parent == "-")
                bone.parent.clear();
            bone.position = cursor.vector("position");
            // These checks run before the bone is added, so a bone cannot be its own parent.
            // Together they keep the list with its single root first and each parent ahead of its
            // children.
            if (model.hasBone(bone.name))
                fail(line.where, "bone \"" + bone.name + "\" defined twice");
            if (!bone.parent.empty() && !model.hasBone(bone.parent))
                fail(line.where,
                     "parent \"" + bone.parent + "\" must be defined before \"" + bone.name + "\"");
            if (bone.parent.empty() && !model.bones.empty())
                fail(line.where, "only the first bone may be the root");
            model.bones.push_back(bone);
        }
        else if (command == "box" || command == "cylinder" || command == "prism" || command == "capsule" ||
                 command == "extrude")
        {
            // The last branch needs no test because the enclosing condition admits only these five
            // words; a new shape has to be added in both places.
            Shape shape = command == "box"        ? Shape::Box
                          : command == "cylinder" ? Shape::Cylinder
                          : command == "prism"    ? Shape::Prism
                          : command == "capsule"  ? Shape::Capsule
                                                  : Shape::Extrude;
            model.parts.push_back(readPart(shape, cursor, defaults));
        }
        else if (command == "animation")
        {
            model.animations.push_back(Animation{});
            animation = &model.animations.back();
            animation->name = cursor.word("animation name");
            animation->length = cursor.number("length");
            animation->where = line.where;
            if (animation->length <= 0.0f)
                fail(line.where, "an animation needs a positive length");
            while (!cursor.done())
            {
                std::string option = cursor.word("option");
                if (option == "once")
                    animation->loop = false;
                else if (option == "samples")
                    animation->samples = cursor.count("samples", 2);
                else
                    fail(line.where, "unknown animation option \"" + option + "\" (once, samples N)");
            }
            // The bound i + 1 leaves out the last element, which is the new animation itself.
            for (size_t i = 0; i + 1 < model.animations.size(); ++i)
                if (model.animations[i].name == animation->name)
                    fail(line.where, "animation \"" + animation->name + "\" defined twice");
        }
        else if (command == "wave" || command == "pose" || command == "key" || command == "copy")
        {
            // These commands carry no animation name; they apply to the latest "animation" line,
            // and the pointer is null before the first one.
            if (!animation)
                fail(line.where, "\"" + command + "\" outside an animation");
            if (command == "copy")
            {
                std::string source = cursor.word("animation name");
                // The last element is the current animation, so it is left out of the search. That
                // also means the loop below never walks the track list it is adding to.
                auto found = std::find_if(model.animations.begin(), model.animations.end() - 1,
                                          [&](const Animation& a) { return a.name == source; });
                if (found == model.animations.end() - 1)
                    fail(line.where, "copy of unknown (or later) animation \"" + source + "\"");
                // Keys and poses only: waves belong to the length of their own animation.
                for (const Track& t : found->tracks)
                {
                    // Replaces keys and pose the bone already had here but leaves its waves. Key
                    // lines that follow must be later than the last copied key.
                    Track& mine = animation->track(t.bone);
                    mine.keys = t.keys;
                    mine.poseRotation = t.poseRotation;
                    mine.poseMove = t.poseMove;
                }
                // Goes on to the next line, as a copy line has no bone name for the code below to
                // read.
                continue;
            }
            Track& track = animation->track(cursor.word("bone name"));
            if (command == "wave")
            {
                Wave wave;
                std::string kind = cursor.word("rot or move");
                if (kind != "rot" && kind != "move")
                    fail(line.where, "wave takes rot or move");
                wave.rotate = kind == "rot";
                wave.axis = cursor.vector("axis");
                // A zero vector has no direction to normalise. With unit length, amplitude alone
                // sets the size: axis 0 0 2 with amplitude 10 swings by 10, not 20.
                if (wave.axis.isZeroLength())
                    fail(line.where, "wave axis must not be zero");
                wave.axis.normalise();
                wave.amplitude = cursor.number("amplitude");
                while (!cursor.done())
                {
                    std::string option = cursor.word("option");
                    if (option == "phase")
                        wave.phaseDegrees = cursor.number("phase");
                    else if (option == "bias")
                        wave.bias = cursor.number("bias");
                    else if (option == "harmonic")
                        wave.harmonic = cursor.count("harmonic", 1);
                    else
                        fail(line.where, "unknown wave option \"" + option + "\" (phase, bias, harmonic)");
                }
                track.waves.push_back(wave);
            }
            else if (command == "pose")
                readTransform(cursor, track.poseRotation, track.poseMove);
            else
            {
                Key key;
                key.time = cursor.number("time");
                readTransform(cursor, key.rotation, key.move);
                // Equal times are refused too. checkAnimation relies on this order when it takes
                // the first and last key as the ends of the track.
                if (!track.keys.empty() && key.time <= track.keys.back().time)
                    fail(line.where, "keys of a bone must be in increasing time order");
                track.keys.push_back(key);
            }
        }
        else
            fail(line.where, "unknown command \"" + command + "\"");
    }
    if (model.name.empty())
        throw std::runtime_error(path + ": no \"model <name>\" line");
    if (model.parts.empty())
        throw std::runtime_error(path + ": the model has no parts");
    // Left until here because a part may come before the bone it names. In a model with bones, a
    // part that got no bone from its line or a default is rejected as well.
    for (const Part& part : model.parts)
    {
        if (!model.bones.empty() && !model.hasBone(part.bone))
            fail(part.where, "part bound to unknown bone \"" + part.bone + "\"");
        if (model.bones.empty() && !part.bone.empty())
            fail(part.where, "part names a bone but the model has no skeleton");
    }
    if (!model.animations.empty() && model.bones.empty())
        throw std::runtime_error(path + ": animations need bones");
    for (const Animation& a : model.animations)
        checkAnimation(model, a);
    return model;
}

} // namespace MeshGen
