// The menus' link to the in-game state (see frontend/IngameLink.h). It keeps the saved game
// the next entry restores, since the in-game state only points at it. One instance, owned
// by Game.
#pragma once
#include "frontend/IngameLink.h"
#include "frontend/Services.h"

#include <memory>

namespace Tarvek
{

class IngameState;

class IngameStateLink : public IngameLink
{
public:
    // The screen stack comes from services.
    IngameStateLink(IngameState& ingame, const Services& services);
    ~IngameStateLink() override;

    GameState& state() override;
    void playLevel(const std::string& name) override;
    void playMission(const std::string& name, const TiXmlElement* mapRecord) override;
    const TiXmlElement* mapRecord() const override;
    void playSavedGame(const TiXmlElement& save) override;
    std::unique_ptr<TiXmlElement> saveLevel() const override;
    bool hasQuickSave() const override;
    void retryFromQuickSave() override;
    std::string levelName() const override;
    MissionStatus missionStatus() const override;
    void stopLevelFrames() override;

private:
    IngameState& ingame;
    const Services& services;
    std::unique_ptr<TiXmlElement> savedGame;
    std::unique_ptr<TiXmlElement> missionRecord;
};

} // namespace Tarvek
