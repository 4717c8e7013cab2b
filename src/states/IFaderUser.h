// Who is told when a fade of the Fader ends.
#pragma once

namespace Tarvek
{

class IFaderUser
{
public:
    virtual ~IFaderUser() = default;

    // The fade started with this tag has ended. Called last by Fader::update, so the
    // receiver may start another fade or switch state here.
    virtual void fadeFinished(int tag) = 0;
};

} // namespace Tarvek
