/*
 * Saves the naming counter as one XML attribute and reads it back, so numbering in a loaded level
 * continues where it stopped.
 */
#include "core/AutoIncrement.h"
#include "core/DataError.h"
#include <tinyxml.h>

namespace Tarvek
{

std::unique_ptr<TiXmlElement> AutoIncrement::serialize() const
{
    auto element = std::make_unique<TiXmlElement>("auto_increment");
    element->SetAttribute("currentNumber", mCurrentNumber);
    return element;
}

void AutoIncrement::deserialize(const TiXmlElement& element)
{
    mCurrentNumber = requireIntAttribute(element, "currentNumber");
}

} // namespace Tarvek
