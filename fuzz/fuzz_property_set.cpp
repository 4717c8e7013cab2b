// The property sets every blueprint and saved object is made of.
#include "FuzzInput.h"
#include "core/FileUtil.h"
#include "data/PropertySet.h"

#include <tinyxml.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument doc;
    // Text that does not parse, or parses without a root element, ends the run here, because the
    // root is dereferenced below.
    if (!Tarvek::FileUtil::parseXml(doc, std::string(reinterpret_cast<const char*>(data), size)) ||
        !doc.RootElement())
        return 0;
    Fuzz::load(
        [&]
        {
            Tarvek::PropertySet set;
            set.deserialize(*doc.RootElement());
            for (const auto& entry : set.entries())
            {
                const Tarvek::PropertyValue value = set.get(entry.first);
                // Each conversion gets a load call of its own, so a value refused as one type can
                // still be tried as the others.
                Fuzz::load([&] { value.asInt(); });
                Fuzz::load([&] { value.asReal(); });
                Fuzz::load([&] { value.asBool(); });
                Fuzz::load([&] { value.asVector3(); });
                Fuzz::load([&] { value.asQuaternion(); });
            }
        });
    return 0;
}
