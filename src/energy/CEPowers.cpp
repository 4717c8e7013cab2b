/*
 * Owns the three powers and applies level-wide operations to them. load() builds each from its
 * element of the data file, and mAll then gives the loops and name lookups one fixed order. Saving
 * and loading go through each power's saved name, while scripts and lookups use its plain name.
 */
#include "energy/CEPowers.h"
#include "core/DataError.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include <tinyxml.h>

namespace Tarvek
{

namespace
{
// The power's element of the data file, with its properties; errors gain the place.
template <class Power>
std::unique_ptr<Power> makePower(const TiXmlElement& root, const char* element, const std::string& path,
                                 IPowerTargets& targets)
{
    const std::string place = path + ", \"" + element + "\" element";
    try
    {
        const TiXmlElement* child = root.FirstChildElement(element);
        if (!child)
            throw GameError(std::string("There is no \"") + element + "\" element");
        return std::make_unique<Power>(PropertySet::fromChildOf(*child), targets);
    }
    catch (...)
    {
        // rethrowWithPlace() must not return, as this path has no value to give back.
        rethrowWithPlace(place);
    }
}
} // namespace

CEPowers::CEPowers(IPowerTargets& targets, const std::string& path)
{
    // mAll holds plain pointers into the owned powers, so it can be filled only after load() has
    // created them.
    load(path, targets);
    mAll = {mEMP.get(), mHeal.get(), mDestruction.get()};
}

CEPowers::~CEPowers() = default;

void CEPowers::load(const std::string& path, IPowerTargets& targets)
{
    TiXmlDocument doc;
    const TiXmlElement& root = loadXmlRoot(doc, path);
    mEMP = makePower<EMP>(root, "emp", path, targets);
    mHeal = makePower<Heal>(root, "heal", path, targets);
    mDestruction = makePower<Destruction>(root, "destruction", path, targets);
}

CEPower* CEPowers::findKnown(const std::string& name) const
{
    // A power that exists but is not known gives null, just like an unknown name.
    for (CEPower* power : mAll)
        if (power->getName() == name)
            return power->isKnown() ? power : nullptr;
    return nullptr;
}

void CEPowers::makeKnown(const std::string& name, const std::string& level)
{
    for (CEPower* power : mAll)
        if (power->getName() == name)
        {
            power->makeKnown(level);
            return;
        }
    throw GameError("There's no CE power named \"" + name + "\"");
}

void CEPowers::update(float dt)
{
    for (CEPower* power : mAll)
        power->update(dt);
}

void CEPowers::reset()
{
    for (CEPower* power : mAll)
        power->reset();
}

void CEPowers::stopWaves()
{
    // Heal acts at once and has no wave to end. Charges are left as they are.
    mEMP->stopWave();
    mDestruction->stopWave();
}

void CEPowers::serializeInto(TiXmlElement& level) const
{
    for (const CEPower* power : mAll)
        level.LinkEndChild(power->serialize().release());
}

void CEPowers::deserialize(const TiXmlElement& level)
{
    for (CEPower* power : mAll)
    {
        // The reset comes first for two reasons: a power missing from the save must not keep its
        // present state, and the saved state says nothing of a running wave, which reset() ends.
        power->reset();
        if (const TiXmlElement* saved = level.FirstChildElement(power->getSavedName()))
        {
            try
            {
                power->deserialize(*saved);
            }
            catch (...)
            {
                rethrowWithPlace("the saved \"" + power->getSavedName() + "\" element");
            }
        }
    }
}

void CEPowers::loadFromProfile(const TiXmlElement& carried, const LevelFinished& finished)
{
    // Restores the carried state in full, charge included. The loop then only clears the known
    // flag, so a power learnt in an unfinished level keeps its charge.
    deserialize(carried);
    for (CEPower* power : mAll)
        if (power->isKnown() && !finished(power->getKnownInLevel()))
            power->forget();
}

} // namespace Tarvek
