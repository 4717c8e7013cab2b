// The campaign: its sectors and missions read from "/levels/map.xml", and the player's progress
// through them (the current sector, its done missions, whether the campaign is finished) with
// the difficulty last chosen. Progress travels in every saved game as the element "map"; the
// current profile's "map_profile.xml" gives the state of a new campaign, keeps the difficulty
// and remembers a finished campaign. One instance, owned by Game.
#pragma once
#include "core/ISerializable.h"
#include "core/Singleton.h"

#include <string>
#include <vector>

namespace Tarvek
{

class Map : public ISerializable, public Singleton<Map>
{
public:
    enum class MissionState
    {
        Locked,
        Available,
        Done
    };
    enum class SectorState
    {
        Ahead,
        Current,
        Done
    };

    struct Mission
    {
        std::string name;               // the level the in-game state loads
        std::string displayNameId;      // text id of the mission's name
        std::string folder;             // data folder + "/levels/" + folder
        std::string guiId;              // its button on the map screen
        std::string detailsId;          // text id of the description
        std::string briefingId;         // text id of the difficulty dialog's text
        std::string secondaryDetailsId; // text id of the secondary objective
        MissionState state = MissionState::Locked;
    };

    struct Sector
    {
        std::string name;
        std::string guiId;     // its window on the map screen
        std::string comicName; // shown on arrival in the sector; may be empty
        SectorState state = SectorState::Ahead;
        std::vector<Mission> missions;
    };

    static constexpr int kEasy = 0;
    static constexpr int kNormal = 1;
    static constexpr int kHard = 2;

    // Reads the campaign from `mapFile`; the first sector is current. Throws GameError naming the
    // file when it cannot be read, has no sector, a sector without missions or a mission name
    // twice. levelsFolder prefixes each mission's folder.
    Map(const std::string& mapFile, const std::string& levelsFolder);
    ~Map() override;

    // Takes the progress and difficulty of a profile's "map_profile.xml". A file that cannot be
    // read is kept beside as "<file>.broken", a new campaign at normal difficulty starts, and
    // getMessage() says why.
    void loadProfile(const std::string& profileMapFile);
    // The profile file last loaded ("" before any).
    const std::string& getProfileFile() const { return profileFile; }

    // The element "map": the current sector with its done missions; no child once finished.
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Restores the progress. A sector this campaign does not know starts the campaign again at
    // its first sector (a save of another campaign never locks every mission).
    void deserialize(const TiXmlElement& element) override;
    // Restores the progress from a saved game's child "map"; a save without one changes nothing.
    void restoreFromSave(const TiXmlElement& save);

    // Marks the mission done; the last one of its sector makes the next sector current, or
    // finishes the campaign, which is then written into the profile's file together with
    // newestSaveMark (the profile's newest save then, see ProfileManager::getNewestSaveMark),
    // so that a later save counts as newer than the finish. Unknown names change nothing.
    void completeMission(const std::string& levelName, const std::string& newestSaveMark = "");
    // False for a level the campaign does not have.
    bool isMissionComplete(const std::string& levelName) const;
    // Throws GameError "<levelName> doesn't exist" for a level the campaign does not have.
    const std::string& getDisplayNameId(const std::string& levelName) const;
    // The mission of that level, or null.
    const Mission* findMission(const std::string& levelName) const;

    // Keeps the difficulty and writes it into the profile's file. False (getMessage() says why)
    // when the file cannot be written; the difficulty is taken all the same.
    bool setDifficulty(int difficulty);
    int getDifficulty() const { return currentDifficulty; }

    bool isCampaignFinished() const { return campaignFinished; }
    // The profile's file says the campaign was finished (whatever save was restored since).
    bool isFinishedInProfile() const { return profileFinished; }
    // Whether the profile's newest save (its mark; empty: none) was made after the finish.
    bool isSaveAfterFinish(const std::string& newestSaveMark) const
    {
        return !newestSaveMark.empty() && newestSaveMark != finishMark;
    }
    // A new campaign from its first sector, written into the profile's file (a finished
    // profile starts over). False (getMessage() says why) when the file cannot be written;
    // the campaign starts over all the same.
    bool restartCampaign();
    const std::vector<Sector>& getSectors() const { return sectors; }
    // The current sector, or null once the campaign is finished.
    const Sector* currentSector() const;

    // What the last profile read or write could not do; empty when all went well.
    const std::string& getMessage() const { return message; }

private:
    void makeCurrent(const std::string& sectorName, const std::vector<std::string>& doneMissions);
    void startCampaign();
    // Writes the difficulty into the profile's file, the progress too when it is new (no
    // readable file, or withProgress), and the finish of a finished campaign.
    bool writeProfile(bool withProgress = false);

    std::string path;
    std::vector<Sector> sectors;
    bool campaignFinished = false;
    bool profileFinished = false;
    std::string finishMark;
    int currentDifficulty = kNormal;
    std::string profileFile;
    std::string message;
};

} // namespace Tarvek
