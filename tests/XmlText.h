// An XML element as one line of text, for tests that compare what is saved.
#pragma once
#include <string>
#include <tinyxml.h>

namespace Tarvek::TestKit
{

inline std::string xmlText(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.Str();
}

} // namespace Tarvek::TestKit
