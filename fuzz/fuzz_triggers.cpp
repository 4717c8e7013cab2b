// A level's triggers ("triggers.xml"): read into a physics scene, then stepped once.
#include "script/NoScriptHooks.h"
#include "FuzzInput.h"
#include "HeadlessOgre.h"
#include "core/LevelContext.h"
#include "physics/Scene.h"
#include "physics/World.h"
#include "script/GameScript.h"
#include "script/ScriptTable.h"
#include "script/Trigger.h"

namespace
{

// Members are initialised in the order they are declared, and later ones take earlier ones: the
// context needs vars and flags, the scripts need hooks and context, and the scene needs the world
// and Ogre. Keep that order when adding a member.
struct Level
{
    TestSupport::HeadlessOgre ogre;
    Tarvek::ScriptVars vars;
    Tarvek::ScriptFlags flags;
    Tarvek::NoScriptHooks hooks;
    Tarvek::LevelContext context{vars, flags};
    Tarvek::GameScript scripts{hooks, context};
    Tarvek::Physics::World world;
    Tarvek::Physics::Scene* scene = world.createScene("Main", ogre.sceneManager, "gravity:0 0 0, floor:no");
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Level* level = new Level;
    const std::string path = Fuzz::writeInput(data, size, "level/triggers.xml");
    level->scripts.setLevelFolder((Fuzz::workFolder() / "level").string());
    Fuzz::load(
        [&]
        {
            // The manager lives only inside this call, while the scene it works on is kept for
            // later inputs. The step therefore has to run here, before the triggers are destroyed.
            Tarvek::TriggerManager triggers(*level->scene, level->scripts);
            triggers.loadFile(path);
            level->world.simulate(1.0f / 60.0f);
        });
    return 0;
}
