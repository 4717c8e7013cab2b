// The physics layer's constants for the game's scale: lengths in world units of about a
// centimetre, gravity 980 units/s², characters about 180 units tall. Bullet's defaults are
// meant for metres; these replace the ones that matter.
#pragma once

namespace Tarvek::Physics
{

// Collision margin of convex and mesh shapes (Bullet's default 0.04 is far too thin here).
inline constexpr float kShapeMargin = 0.5f;
// Triangle-mesh shapes split longer triangle edges (see MeshShapeCache).
inline constexpr float kMaxTriangleEdge = 120.0f;
// Bodies moving slower than these (units/s, rad/s) for two seconds fall asleep.
inline constexpr float kSleepLinearVelocity = 80.0f;
inline constexpr float kSleepAngularVelocity = 1.0f;
// The rendered frame's time is cut into equal sub-steps no longer than this, so fast
// bodies do not pass through thin walls at low frame rates...
inline constexpr float kMaxSubStep = 1.0f / 120.0f;
// ...but never more than this many; a longer frame (a hitch) is simulated slower.
inline constexpr int kMaxSubSteps = 12;
// Gap characters keep to whatever they touch.
inline constexpr float kCharacterSkin = 0.5f;

} // namespace Tarvek::Physics
