// The player's configuration file "config.xml": root element "config", one child element
// per key whose text is the value. The defaults live in the data folder's
// "/default/config.xml", which replaces a config.xml that cannot be loaded.
#pragma once
#include "core/Settings.h"

#include <iosfwd>
#include <string>

#include <tinyxml.h>

namespace Tarvek
{

class ConfigFile
{
public:
    // The file in the working directory and the defaults in the data folder.
    static std::string fileName();
    static std::string defaultFileName();

    // Loads path. When it cannot be loaded or one of its start-up keys is missing or malformed,
    // a file that exists is kept beside it as "<path>.broken" (said on `messages`), defaultPath
    // is copied over path and path is loaded again. Throws GameError naming the file when even
    // that fails.
    static ConfigFile open(const std::string& path, const std::string& defaultPath, std::ostream& messages);
    // Loads path as it is; throws GameError naming the file when it cannot be loaded.
    static ConfigFile load(const std::string& path);

    // The value of a key; a missing key, or text not of the value's form (core/TextForms.h),
    // throws GameError naming the file and the key.
    std::string text(const char* key) const;
    float real(const char* key) const;
    int integer(const char* key) const;
    bool boolean(const char* key) const;

    // Reads every start-up key in order.
    ConfigValues readValues() const;

    // Rewrites one key of the file at path, keeping every other element as it was; the key
    // is appended when it is not there yet. The file is replaced atomically.
    static void writeKey(const std::string& path, const std::string& key, const std::string& value);
    // Reals at precision 6, booleans as "true"/"false" (Ogre's string converter).
    static void writeRealKey(const std::string& path, const std::string& key, float value);
    static void writeBoolKey(const std::string& path, const std::string& key, bool value);

private:
    explicit ConfigFile(const std::string& path) : path(path) {}
    const TiXmlElement* find(const char* key) const;

    std::string path;
    TiXmlDocument doc;
};

} // namespace Tarvek
