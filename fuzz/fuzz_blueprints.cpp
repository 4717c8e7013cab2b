// The blueprints of every object class the game registers ("object_types.xml").
#include "FuzzInput.h"
#include "data/ObjectTypeManager.h"
#include "ingame/BlueprintClasses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = Fuzz::writeInput(data, size, "object_types.xml");
    Fuzz::load(
        [&]
        {
            Tarvek::ObjectTypeManager blueprints;
            Tarvek::registerBlueprintClasses(blueprints);
            blueprints.loadBlueprints(path);
        });
    return 0;
}
