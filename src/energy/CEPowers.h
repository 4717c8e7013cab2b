// The three CE powers of a running level, made from "/levels/ce_powers.xml" (a root element
// with the children "emp", "heal" and "destruction", each with a "property_set"), and the
// table of the powers the player knows: a power is in it while its isKnown() holds.
//
// Owner: LevelWorld, for one stay in a level (the level's frame updates it first). The
// powers' state travels in saved games (the elements "emp", "heal_power",
// "destruction_power") and, from a finished mission, into the next one.
#pragma once
#include "core/DataPath.h"
#include "core/Singleton.h"
#include "energy/CEPower.h"
#include <array>
#include <functional>
#include <memory>
#include <string>

class TiXmlElement;

namespace Tarvek
{

class CEPowers
{
public:
    CEPowers(const CEPowers&) = delete;
    CEPowers& operator=(const CEPowers&) = delete;
    // Whether the campaign counts the level as finished.
    using LevelFinished = std::function<bool(const std::string& level)>;

    // Errors name the file and the power: a missing key, a wave speed or radius of 0 or less.
    explicit CEPowers(IPowerTargets& targets, const std::string& path = dataPath("/levels/ce_powers.xml"));
    ~CEPowers();

    EMP& getEMP() const { return *mEMP; }
    Heal& getHeal() const { return *mHeal; }
    Destruction& getDestruction() const { return *mDestruction; }
    // In update order: EMP, Heal, Destruction.
    const std::array<CEPower*, 3>& getAll() const { return mAll; }

    // The known power of that name ("emp", "heal", "destruction"), or null.
    CEPower* findKnown(const std::string& name) const;
    // A script teaches the power `name` in `level`; an unknown name throws.
    void makeKnown(const std::string& name, const std::string& level);

    // Charging and the waves, EMP first.
    void update(float dt);
    // Every power back to unknown and charged (the level restarts).
    void reset();
    // The running waves end (the level they ran in is replaced).
    void stopWaves();

    // Appends the three saved elements to `level` in their order.
    void serializeInto(TiXmlElement& level) const;
    // From a saved "level" element: each power from its element; one the save lacks starts
    // unknown and charged. Waves in flight end.
    void deserialize(const TiXmlElement& level);
    // From the record of the mission finished before this one: what the player learnt there
    // carries over, unless it was learnt in a level the campaign does not count as finished.
    void loadFromProfile(const TiXmlElement& carried, const LevelFinished& finished);

private:
    void load(const std::string& path, IPowerTargets& targets);

    std::unique_ptr<EMP> mEMP;
    std::unique_ptr<Heal> mHeal;
    std::unique_ptr<Destruction> mDestruction;
    std::array<CEPower*, 3> mAll{};
};

} // namespace Tarvek
