// Special-effect definitions: named, data-defined bundles of timed pieces (meshes, debris
// bodies, sounds, particle effects, lights) read from "/levels/special_effects.xml".
// Plain data after loading.
//
// Owner: the level world, one per running level.
#pragma once
#include "core/Singleton.h"
#include <OgreVector.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tarvek
{

class PropertySet;

// One "item" of a special effect. Only the fields of its type are read.
struct SFXItemDef
{
    std::string type; // "mesh", "physics_mesh", "sound", "particle_system", "light" (others are ignored)
    float startTime = 0.0f;
    float lifeTime = 0.0f;
    bool endless = false;
    // "mesh" and "physics_mesh"
    std::string meshName;
    std::string animationName;
    bool loopAnimation = false;
    // "physics_mesh"
    std::string materialName;
    float mass = 1.0f;
    Ogre::Vector3 size = Ogre::Vector3::ZERO;
    float forceMagnitude = 0.0f;
    std::vector<Ogre::Vector3> positions;
    // "sound"
    std::string soundName;
    // "particle_system"
    std::string particleSystemTemplate;
    // "light"
    std::string lightName;

    // Reads the properties of `type`; a missing one throws the property set's message, and so
    // does an animation its mesh does not have (the mesh is loaded to look).
    static SFXItemDef read(const std::string& type, const PropertySet& properties);
};

struct SpecialEffectDef
{
    std::string name;
    float lifeTime = 0.0f; // how long the effect keeps starting items
    bool endless = false;  // lifeTime < 0
    std::vector<SFXItemDef> items;
};

class SpecialEffectLibrary
{
public:
    SpecialEffectLibrary(const SpecialEffectLibrary&) = delete;
    SpecialEffectLibrary& operator=(const SpecialEffectLibrary&) = delete;
    // Reads the file (normally dataPath("/levels/special_effects.xml")); errors name the
    // file, the effect and the item. A later effect of the same name replaces an earlier one.
    explicit SpecialEffectLibrary(const std::string& path);
    ~SpecialEffectLibrary();

    // An unknown name throws "Special effect \"<name>\" not found.".
    const SpecialEffectDef& find(const std::string& name) const;
    bool has(const std::string& name) const { return mDefinitions.count(name) != 0; }
    const std::map<std::string, std::unique_ptr<SpecialEffectDef>>& getDefinitions() const
    {
        return mDefinitions;
    }

private:
    std::map<std::string, std::unique_ptr<SpecialEffectDef>> mDefinitions;
};

} // namespace Tarvek
