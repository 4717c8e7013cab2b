// Level scripts for benchmarks: music, camera, weapons and notices go nowhere.
#pragma once
#include "script/GameScript.h"

namespace BenchSupport
{

struct QuietHooks : Tarvek::GameScriptHooks
{
    void playMusic(const std::string&) override {}
    void stopMusic() override {}
    void setCamera(const Ogre::Vector3&, const Ogre::Vector3&) override {}
    void addPlayerWeapon(const std::string&) override {}
    void showObjectiveCompleted() override {}
    void showSecretFound() override {}
};

} // namespace BenchSupport
