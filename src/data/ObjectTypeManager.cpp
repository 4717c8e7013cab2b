/*
 * Makes blueprints by asking a category's prototype for an empty one, then loading it from its XML
 * element. Prototypes must therefore be registered before loadBlueprints() runs. Loading adds to
 * what is already held, and blueprints stored before an error stay.
 */
#include "data/ObjectTypeManager.h"
#include "core/DataPath.h"
#include "core/Error.h"
#include "core/DataError.h"
#include <tinyxml.h>

namespace Tarvek
{

ObjectTypeManager::ObjectTypeManager(int difficulty) : mDifficulty(difficulty) {}

ObjectTypeManager::~ObjectTypeManager()
{
    // The blueprints go before the parts they share, those in reverse order of adding.
    mBlueprints.clear();
    mPrototypes.clear();
    // Popped one by one because std::vector promises no order for destroying its elements.
    while (!mSharedParts.empty())
        mSharedParts.pop_back();
}

void ObjectTypeManager::registerPrototype(std::unique_ptr<ObjectType> prototype)
{
    // The prototype's own name doubles as its category; it is copied before the pointer is moved
    // away.
    const std::string kind = prototype->getName();
    prototype->setKind(kind);
    mPrototypes[kind] = std::move(prototype);
}

void ObjectTypeManager::loadBlueprints()
{
    loadBlueprints(dataPath("/levels/object_types.xml"));
}

void ObjectTypeManager::loadBlueprints(const std::string& path)
{
    TiXmlDocument doc;
    const TiXmlElement& root = loadXmlRoot(doc, path);
    forEachNamedElement(root, "type", path,
                        [&](const TiXmlElement& element)
                        {
                            const std::string name = requireAttribute(element, "name");
                            const std::string kind = requireAttribute(element, "blueprint");
                            std::unique_ptr<ObjectType> blueprint = createBlueprint(kind, name);
                            // create() passes on only the name, so the new blueprint needs its
                            // category set again.
                            blueprint->setKind(kind);
                            // Must come before load(), which may pick its keys through
                            // difficultyKey(): at Hard, "health" is looked up as "health_hard".
                            blueprint->setDifficulty(mDifficulty);
                            blueprint->load(element);
                            // An earlier blueprint of this name goes only when the new one has loaded.
                            mBlueprints[name] = std::move(blueprint);
                        });
}

std::unique_ptr<ObjectType> ObjectTypeManager::createBlueprint(const std::string& kind,
                                                               const std::string& name) const
{
    const auto it = mPrototypes.find(kind);
    if (it == mPrototypes.end())
        throw GameError("\"" + kind + "\" type blueprint doesn't exist");
    return it->second->create(name);
}

const ObjectType& ObjectTypeManager::getBlueprint(const std::string& name) const
{
    const auto it = mBlueprints.find(name);
    if (it == mBlueprints.end())
        throw GameError("\"" + name + "\" object type doesn't exist");
    // The reference lasts until a later load replaces this name or the registry is destroyed.
    return *it->second;
}

} // namespace Tarvek
