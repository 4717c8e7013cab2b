// What world objects do to the running level when something happens to them: effects, blasts,
// their scripts, the statistics. Each reaches the manager of the level the object `who` is in
// and fails loudly (a GameError naming it) when there is none.
#pragma once
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <string>

namespace Ogre
{
class AnimationState;
class Entity;
} // namespace Ogre

namespace Tarvek
{

namespace Physics
{
class Body;
class Scene;
} // namespace Physics

class GameObject;
class Player;
class SpecialEffect;
struct ExplosionParams;

namespace ObjectActions
{

// The level's physics scene, with its scene manager; errors name `who`.
Physics::Scene& levelScene(const GameObject& who);
// A body standing on position (its shape raised by half its height) showing meshName: a box of
// size for colType 2, else a prism of radius size.x, height size.y and `sides` sides.
Physics::Body* createStandingBody(const GameObject& who, const std::string& meshName, int colType,
                                  const Ogre::Vector3& size, int sides, const Ogre::Vector3& position,
                                  const Ogre::Quaternion& rotation, const std::string& actorParams);
// The entity's animation `name` enabled and looping; none for an empty name or no entity. A
// mesh without it is an error naming the object, the mesh and the animation.
Ogre::AnimationState* startLoopedAnimation(const std::string& who, Ogre::Entity* entity,
                                           const std::string& name);
// Plays a special effect; nothing (null) for an empty name.
SpecialEffect* playEffect(const GameObject& who, const std::string& name, const Ogre::Vector3& position,
                          const Ogre::Quaternion& orientation = Ogre::Quaternion::IDENTITY);
// Stops an effect this object started, if it still runs, and forgets it. Safe in destructors:
// effects cleared with their manager are left alone.
void stopEffect(const GameObject& who, SpecialEffect*& effect);
// A blast ring at position.
void explode(const GameObject& who, const Ogre::Vector3& position, const ExplosionParams& params);
// Runs the object's level script with position as its place; nothing for an empty name.
void runScriptAt(const GameObject& who, const std::string& script, const Ogre::Vector3& position);
// One more destructible destroyed; joinsTotal also adds it to the level's total (an object
// the level did not count when it loaded).
void countDestroyed(const GameObject& who, bool joinsTotal);
// The level's object "player" as the player, or null.
Player* findPlayer(const GameObject& who);

} // namespace ObjectActions

} // namespace Tarvek
