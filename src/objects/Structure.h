// Fixed architecture. A structure (category "structure") is a mesh with a fixed body of its
// collision mesh; a breakable one takes damage and, destroyed, becomes a ruin: the broken mesh
// and collision, its script, a camera shake, its "breakFX", its blast, one more destructible
// destroyed, and from then on, when its blueprint says so, a CE source that fills again
// "regenerateCETime" seconds after it was drained. Scripts play its animations
// (playAnimation) and may remove it. An effect structure (category "sfx_structure") is an
// invisible anchor running one special effect where it stands.
//
// Structure blueprint keys: "meshName", "animationName", "ai_type", "col_type" (kept),
// "breakable", "collision_mesh" (empty: the mesh); when breakable "brokenMeshName",
// "maxHealth", "breakFX", "shakeScreen", "broken_collision_mesh" (empty: the intact one),
// "explodes" (then "explosionSpeed", "explosionRadius", "explosionPower"),
// "cyberEnergyAmount" (then, when not 0, "cyberEnergyFX" and "regenerateCETime"); "material"
// and the optional "special_effect" that runs at it while it stands.
#pragma once
#include "data/ObjectType.h"
#include "data/BlueprintKeys.h"
#include "energy/CEStore.h"
#include "world/GameObject.h"

namespace Ogre
{
class AnimationState;
class Entity;
} // namespace Ogre

namespace Tarvek
{

class SpecialEffect;

class StructureType : public ObjectType
{
public:
    using ObjectType::ObjectType;
    std::unique_ptr<ObjectType> create(const std::string& name) const override;
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
    void load(const TiXmlElement& element) override;
    bool isDestructible() const override { return mBreakable; }

    const std::string& getMeshName() const { return mMeshName; }
    const std::string& getAnimationName() const { return mAnimationName; }
    int getColType() const { return mColType; }
    bool isBreakable() const { return mBreakable; }
    const std::string& getCollisionMesh() const { return mCollisionMesh; }
    const std::string& getBrokenMeshName() const { return mBrokenMeshName; }
    int getMaxHealth() const { return mMaxHealth; }
    const std::string& getBreakFX() const { return mBreakFX; }
    bool shakesScreen() const { return mShakeScreen; }
    const std::string& getBrokenCollisionMesh() const { return mBrokenCollisionMesh; }
    bool explodes() const { return mExplodes; }
    const ExplosionParams& getExplosion() const { return mExplosion; }
    const CEStoreSpec& getCE() const { return mCE; }
    const std::string& getSpecialEffect() const { return mSpecialEffect; }

private:
    std::string mMeshName, mAnimationName, mCollisionMesh, mBrokenMeshName, mBreakFX, mBrokenCollisionMesh;
    std::string mSpecialEffect;
    int mColType = 0;
    bool mBreakable = false;
    int mMaxHealth = 0;
    bool mShakeScreen = false;
    bool mExplodes = false;
    ExplosionParams mExplosion;
    CEStoreSpec mCE;
};

class Structure : public GameObject
{
public:
    Structure(const std::string& name, const StructureType* type);
    // Its CE glow and standing effect stop with it (a script may remove it).
    ~Structure() override;

    // "position", "rotation", "script"; when breakable "health", "broken", "remainingCE",
    // "CEAccumulator", "regenerateCETimer"; "animation" and, while one plays,
    // "animationTime" and "animationLoop".
    std::unique_ptr<TiXmlElement> serialize() const override;
    // The saved state: a ruin comes back broken with its CE, an intact one with its animation
    // and its standing effect.
    void deserialize(const TiXmlElement& element) override;
    // Intact at "position" and "rotation", its standing effect running.
    void initialize(const TiXmlElement& element) override;
    // Structures never move.
    void setPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) override;
    // The intact animation, or the ruin's CE filling up again.
    void update(float dt) override;
    void onBulletHit(Bullet* bullet) override;
    // Breakable ones only, while they stand.
    void damage(int amount) override;
    int getAIType() const override { return mType->getAIType(); }
    // Gives up to amount of the ruin's CE; returns the whole units released.
    int giveCE(float amount) override { return mCE.give(amount); }
    bool hasCE() const override { return mCE.has(); }

    bool isBreakable() const { return structureType().isBreakable(); }
    // Starts the entity's animation `name`, looping or not, from where it stands.
    void playAnimation(const std::string& name, bool loop);

    int getHealth() const { return mHealth; }
    bool isBroken() const { return mBroken; }
    float getRemainingCE() const { return mCE.getRemaining(); }
    float getRegenerateCETimer() const { return mCE.getRegenerateTimer(); }
    Ogre::Entity* getEntity() const;
    Ogre::AnimationState* getAnimationState() const { return mAnimation; }
    SpecialEffect* getCEEffect() const { return mCE.getEffect(); }
    SpecialEffect* getStandingEffect() const { return mStandingEffect; }

private:
    const StructureType& structureType() const { return static_cast<const StructureType&>(*mType); }
    void buildIntactBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation);
    void buildBrokenBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation);
    void startStandingEffect();

    int mHealth = 0;
    bool mBroken = false;
    Ogre::AnimationState* mAnimation = nullptr;
    SpecialEffect* mStandingEffect = nullptr;
    CEStore mCE;
};

// "special_effect" (empty: none) and "ai_type".
class SFXStructureType : public ObjectType
{
public:
    using ObjectType::ObjectType;
    std::unique_ptr<ObjectType> create(const std::string& name) const override;
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
    void load(const TiXmlElement& element) override;
    const std::string& getSpecialEffect() const { return mSpecialEffect; }

private:
    std::string mSpecialEffect;
};

class SFXStructure : public GameObject
{
public:
    SFXStructure(const std::string& name, const SFXStructureType* type);
    ~SFXStructure() override;

    // "position", "rotation", "script".
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Both place the anchor and start its effect.
    void deserialize(const TiXmlElement& element) override;
    void initialize(const TiXmlElement& element) override;
    int getAIType() const override { return mType->getAIType(); }

    SpecialEffect* getEffect() const { return mEffect; }

private:
    SpecialEffect* mEffect = nullptr;
};

} // namespace Tarvek
