// Everything that saves itself into an XML element and restores itself from one:
// property sets, game objects, the auto-name counter and the level-wide managers.
#pragma once
#include <memory>

class TiXmlElement;

namespace Tarvek
{

class ISerializable
{
public:
    virtual ~ISerializable() = default;

    // A new element describing the current state; the caller links it into its own tree.
    virtual std::unique_ptr<TiXmlElement> serialize() const = 0;
    // Restores the state from an element of the form serialize() writes.
    virtual void deserialize(const TiXmlElement& element) = 0;
};

} // namespace Tarvek
