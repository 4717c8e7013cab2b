/*
 * Loads the weapon types from XML, builds one weapon for each, and finds the point the player aims
 * at. Loading checks an entry before storing its type and weapon under the same name, then checks
 * the slot indices across all types, because their range depends on how many there are. Aiming
 * runs separately on demand: an aim source supplies a ray, and a raycast in the physics scene
 * turns it into a point.
 */
#include "player/WeaponManager.h"
#include "core/LevelContext.h"
#include "core/Error.h"
#include "world/GameCamera.h"
#include "core/DataError.h"
#include "effects/SpecialEffectLibrary.h"
#include "player/Weapon.h"
#include "player/WeaponShootAC.h"
#include "player/WeaponType.h"
#include <CEGUI/CEGUI.h>
#include <OgreCamera.h>
#include <tinyxml.h>
#include <vector>

namespace Tarvek
{

// The aim source looks up the camera on each call and not here, so the camera need not exist yet
// when the registry is built. It refers to the level context, which must outlive this object.
WeaponManager::WeaponManager(const LevelContext& level, Ogre::SceneManager& sceneManager,
                             Physics::Scene* physicsScene, const std::string& path)
    : mLevel(level), mShootCallback(std::make_unique<WeaponShootAC>()),
      mAimSource([&level](Ogre::Ray& ray) { return cursorAimRay(level.get<GameCamera>(), ray); })
{
    // Without a physics scene mAimRay stays null and findAimPoint() reports no hit.
    if (physicsScene)
        mAimRay = std::make_unique<FilteredRaycast>(AimMask, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X,
                                                    AimLength, Physics::RayCastType::All, physicsScene);
    load(path, sceneManager);
}

WeaponManager::~WeaponManager()
{
    // Weapons first: they point to their types.
    mWeapons.clear();
    mTypes.clear();
}

void WeaponManager::load(const std::string& path, Ogre::SceneManager& sceneManager)
{
    TiXmlDocument doc;
    const TiXmlElement& root = loadXmlRoot(doc, path);
    forEachNamedElement(root, "weapon", path,
                        [&](const TiXmlElement& element)
                        {
                            const std::string name = requireAttribute(element, "name");
                            if (mTypes.count(name))
                                throw GameError("Weapon \"" + std::string(name) + "\" is defined twice");
                            auto type = std::make_unique<WeaponType>(name);
                            type->deserialize(element);
                            // An empty effect name skips the lookup; a name the library lacks
                            // stops loading here instead of surfacing at the first shot.
                            if (!type->getShootEffect().empty() &&
                                !mLevel.get<SpecialEffectLibrary>().has(type->getShootEffect()))
                                throw GameError("Special effect \"" + type->getShootEffect() +
                                                "\" not found.");
                            // The weapon refers to its type. Moving the unique_ptr into the map
                            // leaves the type at the same address, so that reference stays valid.
                            std::unique_ptr<Weapon> weapon = type->createWeapon(name, sceneManager, mLevel);
                            mTypes[name] = std::move(type);
                            mWeapons[name] = std::move(weapon);
                        });
    // The indices number the player's slots, one per type.
    std::vector<const WeaponType*> slots(mTypes.size(), nullptr);
    for (const auto& entry : mTypes)
    {
        const WeaponType& type = *entry.second;
        const int index = type.getIndex();
        // With 3 types, the indices 0, 1 and 3 fail at 3, as only 0 to 2 are allowed. Together
        // with the duplicate check below, this leaves no slot empty, since there are as many types
        // as slots.
        if (index < 0 || index >= static_cast<int>(slots.size()))
            throw GameError("Property \"index\" is " + std::to_string(index) + " but must be 0 to " +
                            std::to_string(slots.size() - 1) + " (in " +
                            placeOf(path, "weapon", type.getName()) + ")");
        if (slots[index])
            throw GameError("Property \"index\" " + std::to_string(index) + " is also used by weapon \"" +
                            slots[index]->getName() + "\" (in " + placeOf(path, "weapon", type.getName()) +
                            ")");
        slots[index] = &type;
    }
}

WeaponType& WeaponManager::getWeaponType(const std::string& name) const
{
    const auto it = mTypes.find(name);
    if (it == mTypes.end())
        throw GameError("\"" + name + "\" weapon type doesn't exist");
    return *it->second;
}

Weapon& WeaponManager::getWeapon(const std::string& name) const
{
    const auto it = mWeapons.find(name);
    if (it == mWeapons.end())
        throw GameError("\"" + name + "\" weapon doesn't exist");
    return *it->second;
}

// Leaves `point` untouched when it returns false, so callers must check the result before using
// it.
bool WeaponManager::findAimPoint(Ogre::Vector3& point)
{
    Ogre::Ray ray;
    if (!mAimRay || !mAimSource || !mAimSource(ray))
        return false;
    mAimRay->setOrigin(ray.getOrigin());
    mAimRay->setDirection(ray.getDirection());
    if (!mAimRay->castShape(Physics::ActorFilter::All) || mAimRay->getHits().empty())
        return false;
    // Takes the first hit as the nearest one, so the raycast has to deliver its hits in order of
    // distance.
    point = mAimRay->getHits().front().point;
    return true;
}

bool WeaponManager::cursorAimRay(const GameCamera& camera, Ogre::Ray& ray)
{
    // Without a GUI (a windowless run) there is no cursor to aim at.
    CEGUI::System* gui = CEGUI::System::getSingletonPtr();
    if (!gui)
        return false;
    const float height = gui->getRenderer()->getDisplaySize().d_height;
    if (!(height > 0.0f))
        return false;
    // Viewport coordinates run from 0 to 1 with 0 at the top: a cursor at 270 on a display 1080
    // high gives 0.25. The cursor's horizontal position is ignored.
    const float y = gui->getDefaultGUIContext().getMouseCursor().getPosition().d_y / height;
    ray = camera.getCamera()->getCameraToViewportRay(0.5f, y);
    return true;
}

} // namespace Tarvek
