// Texture units that code drives itself (the minimap's picture, a fade, the hurt flash).
// A material script is data a modder edits: a misspelt "technique" leaves the material
// without techniques, and Ogre's own accessors assert on a missing index, so every such
// unit is looked up through these checks.
#pragma once
#include <OgreMaterial.h>
#include <string>

namespace Ogre
{
class TextureUnitState;
}

namespace Tarvek
{

// The unit `unit` of pass `pass` of the material's first technique, or nullptr when the
// material lacks any of them.
Ogre::TextureUnitState* findTextureUnit(const Ogre::MaterialPtr& material, unsigned short pass,
                                        unsigned short unit);

// The same, throwing GameError "The material \"<name>\" (<what>) needs texture unit <u> in
// pass <p> of its first technique" when it is missing.
Ogre::TextureUnitState& requireTextureUnit(const Ogre::MaterialPtr& material, unsigned short pass,
                                           unsigned short unit, const std::string& what);

} // namespace Tarvek
