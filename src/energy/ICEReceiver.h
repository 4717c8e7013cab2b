// What the player pours CE into: bombs, chests, receivers and teleporter pads. Receivers carry
// ObjectKind::CEObject in their actor's custom data, so the player's aim can recognise one from a
// ray hit and reach this interface from the hit object.
#pragma once

namespace Tarvek
{

class ICEReceiver
{
public:
    virtual ~ICEReceiver() = default;

    // Takes in up to `amount` CE and returns the whole units actually taken; a full receiver
    // takes nothing. Fractions are kept by the receiver until they add up to a unit.
    virtual int receiveCE(float amount) = 0;
    virtual bool isFull() const = 0;
};

} // namespace Tarvek
