// The level-wide counter behind automatic object names ("__auto_name__" + number).
// One per level, owned by the level world; saved with the level as "auto_increment".
#pragma once
#include "core/Singleton.h"
#include "core/ISerializable.h"

namespace Tarvek
{

class AutoIncrement : public ISerializable
{
public:
    AutoIncrement(const AutoIncrement&) = delete;
    AutoIncrement& operator=(const AutoIncrement&) = delete;
    AutoIncrement() = default;

    // The current number; the next call returns one more.
    int next() { return mCurrentNumber++; }
    // Back to 0, when a level is loaded fresh.
    void reset() { mCurrentNumber = 0; }

    // "auto_increment" with the integer attribute "currentNumber".
    std::unique_ptr<TiXmlElement> serialize() const override;
    // A missing or malformed "currentNumber" throws GameError and keeps the current number.
    void deserialize(const TiXmlElement& element) override;

private:
    int mCurrentNumber = 0;
};

} // namespace Tarvek
