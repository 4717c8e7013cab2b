// The one error type of the game. Anything that cannot go on (bad data, a failing
// script, a missing resource) throws it with a message that names the file or thing
// at fault; the entry point reports it as "ERROR: <message>" and exits non-zero.
#pragma once
#include <stdexcept>
#include <string>

namespace Tarvek
{

class GameError : public std::runtime_error
{
public:
    explicit GameError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Tarvek
