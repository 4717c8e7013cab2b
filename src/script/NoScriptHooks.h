// Level scripts whose music, camera, weapons, notices and messages go nowhere: for the data
// check, which loads levels without playing them, and for tests and benchmarks that do not
// look at what scripts ask of the game.
#pragma once
#include "script/GameScript.h"

namespace Tarvek
{

struct NoScriptHooks : GameScriptHooks
{
    void playMusic(const std::string&) override {}
    void stopMusic() override {}
    void setCamera(const Ogre::Vector3&, const Ogre::Vector3&) override {}
    void addPlayerWeapon(const std::string&) override {}
    void showObjectiveCompleted() override {}
    void showSecretFound() override {}
    void flagsChanged() override {}
    void showGUIMessage(const std::string&, const std::string&, const std::string&, float) override {}
    void hideGUIMessage() override {}
    void showMapPoint(const std::string&, bool) override {}
    void playStructureAnimation(const std::string&, const std::string&, bool) override {}
    void moveDoor(const std::string&, bool) override {}
    void bindTeleporters(const std::string&, const std::string&) override {}
    void setActiveEnemyGenerator(const std::string&, bool) override {}
    void showComic(const std::string&) override {}
    void showFinalComic(const std::string&, float) override {}
    void enablePlayerCE() override {}
    void learnPower(const std::string&) override {}
};

} // namespace Tarvek
