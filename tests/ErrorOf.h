// The message of the GameError an action throws, or "no error": for tests that compare
// error texts.
#pragma once
#include "core/Error.h"
#include <string>

namespace Tarvek::TestKit
{

template <class Action> std::string errorOf(Action&& action)
{
    try
    {
        action();
    }
    catch (const GameError& e)
    {
        return e.what();
    }
    return "no error";
}

} // namespace Tarvek::TestKit
