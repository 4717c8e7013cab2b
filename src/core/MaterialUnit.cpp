/*
 * Looks up a texture unit in a material's first technique, checking each index before the Ogre
 * call that uses it. findTextureUnit answers a gap with nullptr, and requireTextureUnit turns that
 * into a GameError.
 */
#include "core/MaterialUnit.h"

#include "core/Error.h"

#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

namespace Tarvek
{

Ogre::TextureUnitState* findTextureUnit(const Ogre::MaterialPtr& material, unsigned short pass,
                                        unsigned short unit)
{
    if (!material || material->getNumTechniques() == 0)
        return nullptr;
    // Only technique 0 is searched, whichever technique Ogre would render with.
    Ogre::Technique* technique = material->getTechnique(0);
    if (pass >= technique->getNumPasses())
        return nullptr;
    Ogre::Pass* found = technique->getPass(pass);
    if (unit >= found->getNumTextureUnitStates())
        return nullptr;
    return found->getTextureUnitState(unit);
}

Ogre::TextureUnitState& requireTextureUnit(const Ogre::MaterialPtr& material, unsigned short pass,
                                           unsigned short unit, const std::string& what)
{
    Ogre::TextureUnitState* found = findTextureUnit(material, pass, unit);
    // A null material also ends up here, so its name is read only when there is one.
    if (!found)
        throw GameError("The material \"" + (material ? material->getName() : std::string("?")) + "\" (" +
                        what + ") needs texture unit " + std::to_string(unit) + " in pass " +
                        std::to_string(pass) + " of its first technique");
    return *found;
}

} // namespace Tarvek
