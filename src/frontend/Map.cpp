/*
 * Turns the campaign's XML list into sectors and missions and moves their states forward as
 * missions are completed. The constructor checks the list and starts the campaign; makeCurrent
 * then lays out every state from two facts, the current sector's name and its done missions, which
 * is also what serialize writes and deserialize reads back. Two flags are kept apart:
 * campaignFinished follows the progress in memory, whichever save it came from, while
 * profileFinished decides what writeProfile puts into the profile's file. That file is read by
 * loadProfile, which must come before writes can succeed, since it sets the path they use.
 */
#include "frontend/Map.h"

#include "core/DataError.h"
#include "core/Error.h"
#include "core/FileUtil.h"

#include <algorithm>
#include <tinyxml.h>

namespace Tarvek
{

namespace
{
std::string optionalAttribute(const TiXmlElement& element, const char* attribute)
{
    // TinyXML returns null for an attribute that is not there, and a std::string must not be built
    // from null.
    const char* value = element.Attribute(attribute);
    return value ? value : "";
}

// A difficulty outside easy to hard reads as normal.
int clampedDifficulty(int difficulty)
{
    // The nearest bound is not used: a 3 becomes 1 (normal), not 2 (hard), and so does a -1.
    return difficulty < Map::kEasy || difficulty > Map::kHard ? Map::kNormal : difficulty;
}
} // namespace

// Sectors keep the order of the file, and that order is the campaign's: the first one starts it
// and completeMission opens the next one down. Any bad entry throws, so a constructed Map has at
// least one sector and at least one mission in each, which startCampaign and the map screen rely
// on.
Map::Map(const std::string& mapFile, const std::string& levelsFolder) : path(mapFile)
{
    TiXmlDocument doc;
    const TiXmlElement& root = loadXmlRoot(doc, path, "sectors");
    // Collects names over all sectors, not per sector, because findMission and completeMission
    // look a mission up by its name alone and stop at the first match.
    std::vector<std::string> names;
    forEachNamedElement(root, "sector", path,
                        [&](const TiXmlElement& element)
                        {
                            Sector sector;
                            sector.name = requireAttribute(element, "name");
                            sector.guiId = requireAttribute(element, "GUI_id");
                            sector.comicName = optionalAttribute(element, "comic_name");
                            forEachNamedElement(
                                element, "level", path,
                                [&](const TiXmlElement& level)
                                {
                                    Mission mission;
                                    mission.name = requireAttribute(level, "name");
                                    if (std::find(names.begin(), names.end(), mission.name) != names.end())
                                        throw GameError("The mission is listed twice");
                                    names.push_back(mission.name);
                                    mission.displayNameId = requireAttribute(level, "text_id_fantasy_name");
                                    const std::string folder = requireAttribute(level, "folder");
                                    requireNameInsideFolder(folder);
                                    mission.folder = levelsFolder + "/" + folder;
                                    mission.guiId = requireAttribute(level, "GUI_id");
                                    mission.detailsId = requireAttribute(level, "text_id_details");
                                    mission.briefingId = requireAttribute(level, "text_id_resume_details");
                                    // Left out, it becomes an empty id, and the map screen then
                                    // hides the picture of the secondary objective.
                                    mission.secondaryDetailsId =
                                        optionalAttribute(level, "text_id_secondary_details");
                                    sector.missions.push_back(mission);
                                });
                            // A sector without missions could never be left, since only completing
                            // a mission makes completeMission move on to the next sector.
                            if (sector.missions.empty())
                                throw GameError("The sector has no \"level\" element");
                            sectors.push_back(sector);
                        });
    if (sectors.empty())
        throw GameError("\"" + path + "\" has no \"sector\" element");
    startCampaign();
}

Map::~Map() = default;

// The empty list of done missions makes each mission of the first sector Available, while later
// sectors are Ahead with their missions Locked. It also clears campaignFinished by way of
// makeCurrent.
void Map::startCampaign()
{
    makeCurrent(sectors.front().name, {});
}

// One pass in list order, where `before` is the state given to sectors other than the named one.
// With sectors A, B, C and B named, A becomes Done, B Current, and C Ahead with locked missions.
// An unknown name would never switch `before`, leaving everything Done and no sector current, so
// callers pass a name that is known to exist.
void Map::makeCurrent(const std::string& sectorName, const std::vector<std::string>& doneMissions)
{
    campaignFinished = false;
    SectorState before = SectorState::Done;
    for (Sector& sector : sectors)
    {
        if (sector.name == sectorName)
        {
            sector.state = SectorState::Current;
            for (Mission& mission : sector.missions)
            {
                // The list is only searched, so its order, repeated names and names from other
                // sectors make no difference.
                const bool done =
                    std::find(doneMissions.begin(), doneMissions.end(), mission.name) != doneMissions.end();
                mission.state = done ? MissionState::Done : MissionState::Available;
            }
            before = SectorState::Ahead;
            continue;
        }
        sector.state = before;
        for (Mission& mission : sector.missions)
            mission.state = before == SectorState::Done ? MissionState::Done : MissionState::Locked;
    }
}

// Only the current sector and its done missions are stored; the states of the other sectors follow
// from their place in the list when makeCurrent runs again. No current sector leaves "map" empty,
// which deserialize reads as a finished campaign.
std::unique_ptr<TiXmlElement> Map::serialize() const
{
    auto map = std::make_unique<TiXmlElement>("map");
    if (const Sector* sector = currentSector())
    {
        // LinkEndChild takes ownership of the node it is given, so these raw pointers are freed
        // together with the tree.
        auto* current = new TiXmlElement("current_sector");
        current->SetAttribute("name", sector->name);
        for (const Mission& mission : sector->missions)
            if (mission.state == MissionState::Done)
            {
                auto* done = new TiXmlElement("complete_level");
                done->SetAttribute("name", mission.name);
                current->LinkEndChild(done);
            }
        map->LinkEndChild(current);
    }
    return map;
}

// Each of the three ways out sets campaignFinished: true without a "current_sector", false through
// startCampaign or makeCurrent. The difficulty and profileFinished are left alone, so restoring a
// saved game does not change what the profile says.
void Map::deserialize(const TiXmlElement& element)
{
    const TiXmlElement* current = element.FirstChildElement("current_sector");
    if (!current)
    {
        campaignFinished = true;
        for (Sector& sector : sectors)
        {
            sector.state = SectorState::Done;
            for (Mission& mission : sector.missions)
                mission.state = MissionState::Done;
        }
        return;
    }
    // A missing name reads as empty and is looked up like any other, so it normally ends in a
    // restart of the campaign.
    const std::string name = optionalAttribute(*current, "name");
    const bool known =
        std::any_of(sectors.begin(), sectors.end(), [&](const Sector& s) { return s.name == name; });
    if (!known)
    {
        startCampaign();
        return;
    }
    std::vector<std::string> done;
    for (const TiXmlElement* level = current->FirstChildElement("complete_level"); level;
         level = level->NextSiblingElement("complete_level"))
        done.push_back(optionalAttribute(*level, "name"));
    makeCurrent(name, done);
}

void Map::restoreFromSave(const TiXmlElement& save)
{
    if (const TiXmlElement* map = save.FirstChildElement("map"))
        deserialize(*map);
}

const Map::Sector* Map::currentSector() const
{
    for (const Sector& sector : sectors)
        if (sector.state == SectorState::Current)
            return &sector;
    return nullptr;
}

// The pointer leads into the sector list, which keeps its size after the constructor, so it stays
// valid as long as the Map does. The state behind it can still change.
const Map::Mission* Map::findMission(const std::string& levelName) const
{
    for (const Sector& sector : sectors)
        for (const Mission& mission : sector.missions)
            if (mission.name == levelName)
                return &mission;
    return nullptr;
}

// Example: with mission A Done and B Available, completing B leaves no Available mission, so the
// sector becomes Done and the first sector still Ahead becomes Current with all its missions
// Available. Had a third mission been Available, only B's state would change.
void Map::completeMission(const std::string& levelName, const std::string& newestSaveMark)
{
    for (Sector& sector : sectors)
    {
        auto mission = std::find_if(sector.missions.begin(), sector.missions.end(),
                                    [&](const Mission& m) { return m.name == levelName; });
        if (mission == sector.missions.end())
            continue;
        mission->state = MissionState::Done;
        const bool open = std::any_of(sector.missions.begin(), sector.missions.end(),
                                      [](const Mission& m) { return m.state == MissionState::Available; });
        if (open)
            return;
        sector.state = SectorState::Done;
        auto next = std::find_if(sectors.begin(), sectors.end(),
                                 [](const Sector& s) { return s.state == SectorState::Ahead; });
        if (next == sectors.end())
        {
            // These values are set before the write, because writeProfile takes the finish and its
            // mark from the members. With no profile loaded the finish stays in memory only.
            campaignFinished = true;
            profileFinished = true;
            finishMark = newestSaveMark;
            // No autosave follows the last mission: the profile remembers the end, so that
            // Continue does not open that mission again.
            if (!profileFile.empty())
                writeProfile();
            return;
        }
        next->state = SectorState::Current;
        for (Mission& m : next->missions)
            m.state = MissionState::Available;
        return;
    }
}

bool Map::isMissionComplete(const std::string& levelName) const
{
    const Mission* mission = findMission(levelName);
    return mission && mission->state == MissionState::Done;
}

const std::string& Map::getDisplayNameId(const std::string& levelName) const
{
    const Mission* mission = findMission(levelName);
    if (!mission)
        throw GameError(levelName + " doesn't exist");
    return mission->displayNameId;
}

void Map::loadProfile(const std::string& profileMapFile)
{
    // The path is taken even if reading fails below, so that the next write creates the file anew
    // in that place.
    profileFile = profileMapFile;
    message.clear();
    TiXmlDocument doc;
    const std::string problem = loadXmlProblem(doc, profileFile, "map");
    if (!problem.empty())
    {
        // Only a file that exists is put aside. Otherwise `kept` is empty and the message leaves
        // that part out.
        const std::string kept =
            FileUtil::fileExists(profileFile) ? FileUtil::keepBrokenFile(profileFile) : "";
        message = "The campaign file \"" + profileFile + "\" " + problem +
                  (kept.empty() ? "" : "; it was kept as \"" + kept + "\"") +
                  ". A new campaign starts at normal difficulty.";
        startCampaign();
        currentDifficulty = kNormal;
        profileFinished = false;
        finishMark.clear();
        return;
    }
    const TiXmlElement& root = *doc.RootElement();
    deserialize(root);
    // Must follow deserialize, which has just set campaignFinished from this very file.
    profileFinished = campaignFinished;
    const TiXmlElement* finish = root.FirstChildElement("finished");
    finishMark = finish ? optionalAttribute(*finish, "after_save") : "";
    currentDifficulty = kNormal;
    if (const TiXmlElement* difficulty = root.FirstChildElement("current_difficulty"))
    {
        // A missing or non-numeric value fails the query and leaves the normal difficulty set
        // above.
        int value = kNormal;
        if (difficulty->QueryIntAttribute("value", &value) == TIXML_SUCCESS)
            currentDifficulty = clampedDifficulty(value);
    }
}

bool Map::setDifficulty(int difficulty)
{
    currentDifficulty = clampedDifficulty(difficulty);
    return writeProfile();
}

bool Map::restartCampaign()
{
    startCampaign();
    // Cleared before the write: with the flag still set, writeProfile would store a finish again
    // and leave the new progress out.
    profileFinished = false;
    finishMark.clear();
    return writeProfile(true);
}

// The progress part of the file is kept as it was unless the campaign is finished or starts
// over: a new game of this profile starts where the profile's file says.
bool Map::writeProfile(bool withProgress)
{
    message.clear();
    if (profileFile.empty())
    {
        message = "No profile is current: the campaign file cannot be written";
        return false;
    }
    TiXmlDocument doc;
    TiXmlElement* root = nullptr;
    // The file is read again and edited rather than built from memory, so the progress stored in
    // it survives a mere change of difficulty, even when a saved game has since put other progress
    // into this object.
    if (loadXmlProblem(doc, profileFile, "map").empty())
        root = doc.RootElement();
    else
    {
        // A file that went missing or broken since it was read is written anew.
        doc.Clear();
        doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
        root = static_cast<TiXmlElement*>(doc.LinkEndChild(new TiXmlElement("map")));
        // The new root has no "current_sector", and deserialize would read that as a finished
        // campaign; so the progress has to be written too.
        withProgress = true;
    }
    // Loops because a file might hold the element more than once. For a finished profile its
    // absence is the very sign of the finish.
    if (withProgress || profileFinished)
        while (TiXmlElement* sector = root->FirstChildElement("current_sector"))
            root->RemoveChild(sector);
    // Old marks are dropped in every case, so a restarted campaign has none and a finished one has
    // exactly the one added below.
    while (TiXmlElement* finish = root->FirstChildElement("finished"))
        root->RemoveChild(finish);
    if (profileFinished)
    {
        TiXmlElement finish("finished");
        finish.SetAttribute("after_save", finishMark);
        root->InsertEndChild(finish);
    }
    else if (withProgress)
    {
        // The insert calls below store a copy of the element, unlike LinkEndChild, so `progress`
        // can be freed at the end of this block.
        const std::unique_ptr<TiXmlElement> progress = serialize();
        if (const TiXmlElement* current = progress->FirstChildElement("current_sector"))
        {
            if (TiXmlNode* first = root->FirstChild())
                root->InsertBeforeChild(first, *current);
            else
                root->InsertEndChild(*current);
        }
    }
    TiXmlElement* difficulty = root->FirstChildElement("current_difficulty");
    if (!difficulty)
        difficulty = static_cast<TiXmlElement*>(root->LinkEndChild(new TiXmlElement("current_difficulty")));
    difficulty->SetAttribute("value", currentDifficulty);
    try
    {
        FileUtil::saveXmlAtomically(doc, profileFile);
    }
    catch (const GameError& error)
    {
        // Values in memory stay as they were set; only the file is behind.
        message = error.what();
        return false;
    }
    return true;
}

} // namespace Tarvek
