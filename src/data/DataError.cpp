/*
 * Turns failures while reading XML data into GameError messages that say what was wrong and where.
 * The loader and attribute readers throw on the first problem; rethrowWithPlace then adds the
 * place, usually text built by placeOf, as the error passes outwards.
 */
#include "data/DataError.h"
#include "app/Error.h"
#include "data/TextForms.h"
#include <tinyxml.h>

namespace Tarvek
{

// Call it only inside a catch handler: the bare throw re-raises the exception in flight, and with
// none std::terminate runs. Exceptions other than GameError pass through unchanged.
void rethrowWithPlace(const std::string& where)
{
    try
    {
        throw;
    }
    catch (const GameError& e)
    {
        throw GameError(std::string(e.what()) + " (in " + where + ")");
    }
}

std::string placeOf(const std::string& file, const char* element, const std::string& name)
{
    return file + ", " + element + " \"" + name + "\"";
}

// The returned element belongs to doc, so doc must outlive every use of it.
TiXmlElement& loadXmlRoot(TiXmlDocument& doc, const std::string& path)
{
    if (!doc.LoadFile(path))
    {
        if (doc.ErrorId() == TiXmlBase::TIXML_ERROR_OPENING_FILE)
            throw GameError("Cannot open \"" + path + "\"");
        throw GameError("\"" + path + "\" is not valid XML: " + doc.ErrorDesc() + " at line " +
                        std::to_string(doc.ErrorRow()));
    }
    TiXmlElement* root = doc.RootElement();
    if (!root)
        throw GameError("\"" + path + "\" has no root element");
    return *root;
}

std::string requireAttribute(const TiXmlElement& element, const char* attribute)
{
    const char* value = element.Attribute(attribute);
    // Tested before the conversion to std::string, which must not be given null. An attribute that
    // is present but empty passes.
    if (!value)
        throw GameError(std::string("\"") + element.Value() + "\" element has no \"" + attribute +
                        "\" attribute");
    return value;
}

int requireIntAttribute(const TiXmlElement& element, const char* attribute)
{
    const std::string text = requireAttribute(element, attribute);
    int value = 0;
    if (!parseInt(text, value))
        throw GameError(std::string("\"") + element.Value() + "\" element has the malformed \"" + attribute +
                        "\" value \"" + text + "\" (expected an integer)");
    return value;
}

} // namespace Tarvek
