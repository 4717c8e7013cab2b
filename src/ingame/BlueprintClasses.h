// The one place where every blueprint class of the game is registered under the category
// name that the "blueprint" attribute of the blueprint file uses. Called by the owner of the
// blueprint registry (the per-level world) right after creating it; a category missing here is
// refused when the blueprint file names it.
#pragma once

namespace Tarvek
{

class ObjectTypeManager;

void registerBlueprintClasses(ObjectTypeManager& manager);

} // namespace Tarvek
