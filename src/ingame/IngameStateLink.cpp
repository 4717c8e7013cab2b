/*
 * Hands the menus' orders to the in-game state: what the next entry plays, a retry, and questions
 * about the running level. The in-game state keeps bare pointers to the saves it is given. The
 * link therefore holds its own copies, which must live as long as that state points at them.
 */
#include "ingame/IngameStateLink.h"

#include "ingame/IngameState.h"
#include "states/GameStateManager.h"

#include <OgreRoot.h>
#include <tinyxml.h>

namespace Tarvek
{

IngameStateLink::IngameStateLink(IngameState& ingame, const Services& services)
    : ingame(ingame), services(services)
{
}

IngameStateLink::~IngameStateLink() = default;

GameState& IngameStateLink::state()
{
    return ingame;
}

void IngameStateLink::playLevel(const std::string& name)
{
    // The in-game state lets go of its pointer before the copy behind it is deleted.
    ingame.setSavedGame(nullptr);
    ingame.setMapSave(nullptr);
    savedGame.reset();
    ingame.setLevelName(name);
}

void IngameStateLink::playMission(const std::string& name, const TiXmlElement* mapRecord)
{
    playLevel(name);
    missionRecord.reset(mapRecord ? mapRecord->Clone()->ToElement() : nullptr);
    ingame.setMapSave(missionRecord.get());
}

const TiXmlElement* IngameStateLink::mapRecord() const
{
    if (ingame.getMapSave())
        return ingame.getMapSave();
    return ingame.getSavedGame();
}

void IngameStateLink::playSavedGame(const TiXmlElement& save)
{
    // The clone is made before the old copy goes, so even the saved game held here may be passed
    // in.
    savedGame.reset(save.Clone()->ToElement());
    ingame.setSavedGame(savedGame.get());
    if (const char* name = savedGame->Attribute("name"))
        ingame.setLevelName(name);
}

std::unique_ptr<TiXmlElement> IngameStateLink::saveLevel() const
{
    return ingame.serializeLevel();
}

bool IngameStateLink::hasQuickSave() const
{
    return ingame.hasQuickSave();
}

void IngameStateLink::retryFromQuickSave()
{
    // Set before the pop, so that the level already stands still when its state is on top again.
    ingame.setResumeMode(IngameState::kRetryPending);
    services.stack->popState();
    ingame.retryFromQuickSave();
}

std::string IngameStateLink::levelName() const
{
    return ingame.getLevelName();
}

MissionStatus IngameStateLink::missionStatus() const
{
    return ingame.missionStatus();
}

void IngameStateLink::stopLevelFrames()
{
    Ogre::Root::getSingleton().removeFrameListener(&ingame);
}

} // namespace Tarvek
