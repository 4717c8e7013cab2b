// The player's cyber energy: how much it holds, whether it may draw and give it, and the
// exchange with what its aim rests on. Owned by the Player.
//
// While CE is enabled the aim (a ray from the camera through the reticle) is tested every
// frame: an absorbable CE source (a structure, an enemy, a generator) or a CE receiver that
// is not full shows the CE reticle. Holding "AbsorbCE" on a source draws CE from it, with a
// particle stream flowing into the player; on a receiver it pours CE in, with the
// "player_use_ce" effect on the player. Sources and receivers count whole units and keep
// the fractions, so the player's CE stays a whole number.
#pragma once
#include "world/FilteredRaycast.h"
#include "world/NxCustomData.h"
#include <OgreRay.h>
#include <functional>
#include <memory>
#include <string>

namespace Ogre
{
class SceneNode;
}

namespace Tarvek
{

class LevelContext;

class CEEffectSystem;
class GameObject;
class ICEReceiver;
class SpecialEffect;

class PlayerCE
{
public:
    // Gives the ray the aim follows; false when there is nothing to aim with.
    using AimSource = std::function<bool(Ogre::Ray& ray)>;
    // Shows the CE reticle (true) or the plain one.
    using ReticleView = std::function<void(bool onCE)>;

    // What CE comes from: enemies, absorbers and structures, generators.
    static constexpr int SourceMask = 0x1048;
    // What the aim stops at: the sources, CE objects, and the walls and doors that stand
    // between the player and them (terrain bullets pass through lets it pass too).
    static constexpr int AimMask =
        SourceMask | ObjectKind::CEObject | ObjectKind::SolidTerrain | ObjectKind::Door;
    static constexpr float AimLength = 90000.0f;

    // maxCE and speed (units a second) are the blueprint's.
    PlayerCE(int maxCE, float speed) : mMaxCE(maxCE), mSpeed(speed) {}
    // Ends the stream and the give effect: they must not outlive the exchange.
    ~PlayerCE();
    PlayerCE(const PlayerCE&) = delete;
    PlayerCE& operator=(const PlayerCE&) = delete;

    // The player's body is made in the level of `level`: the aim casts in `scene`, the give
    // effect hangs on `node`, the streams and effects are the level's.
    void attach(const LevelContext& level, Physics::Scene& scene, Ogre::SceneNode& node);
    // The body goes: the exchange ends and the aim stops.
    void detach();
    // The default aim follows the reticle (the weapons' aim); tests give their own.
    void setAimSource(AimSource source) { mAimSource = std::move(source); }
    void setReticleView(ReticleView view);

    // Lets the player draw and give CE from now on, remembering the level it was learnt in;
    // once enabled it stays (a second call changes nothing).
    void enable(bool flag, const std::string& level);
    // As saved or carried over.
    void restore(int ce, bool enabled, const std::string& level);

    // "AbsorbCE" pressed: starts drawing from the source, or giving into the receiver, under
    // the aim. Nothing unless CE is enabled and no exchange runs.
    void start();
    // "AbsorbCE" released: the exchange ends.
    void stop();
    // One frame: the aim, then the exchange under way.
    void update(float dt);
    // Takes `amount` CE if the player holds that much.
    bool spend(int amount);

    int get() const { return mCE; }
    int getMax() const { return mMaxCE; }
    bool isEnabled() const { return mEnabled; }
    const std::string& getEnabledInLevel() const { return mEnabledInLevel; }
    bool isUsing() const { return mUsing; }
    bool isReticleOnCE() const { return mReticleOnCE; }
    GameObject* getSource() const { return mSource; }
    ICEReceiver* getTarget() const { return mTarget; }
    CEEffectSystem* getStream() const { return mStream; }
    SpecialEffect* getGiveEffect() const { return mGiveEffect; }

private:
    // What the aim rests on: a source, a receiver, or neither (object null).
    struct Aimed
    {
        GameObject* object = nullptr;
        GameObject* source = nullptr;
        ICEReceiver* receiver = nullptr;
    };
    Aimed aim();
    // Forgets the aimed objects and ends the exchange with its stream and give effect.
    void clear();
    void stopStream();
    void endGiveEffect();
    void showReticle(bool onCE);

    const LevelContext* mLevel = nullptr;
    int mMaxCE;
    float mSpeed;
    int mCE = 0;
    bool mEnabled = false;
    std::string mEnabledInLevel;
    bool mUsing = false;
    // The object the exchange runs with; an exchange ends when the aim leaves it.
    GameObject* mInUse = nullptr;
    GameObject* mSource = nullptr;
    ICEReceiver* mTarget = nullptr;
    CEEffectSystem* mStream = nullptr;
    SpecialEffect* mGiveEffect = nullptr;
    bool mReticleOnCE = false;
    Ogre::SceneNode* mNode = nullptr;
    AimSource mAimSource;
    ReticleView mReticleView;
    std::unique_ptr<FilteredRaycast> mRay;
};

} // namespace Tarvek
