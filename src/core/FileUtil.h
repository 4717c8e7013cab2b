// File utilities shared by configuration, profiles and saves.
// Every file the game writes for the player goes through writeFileAtomically or
// saveXmlAtomically: a crash or a full disk never leaves a half-written file.
#pragma once
#include <string>

class TiXmlDocument;

namespace Tarvek
{
namespace FileUtil
{

bool fileExists(const std::string& path);
// Copies src over dst (overwriting, through writeFileAtomically) and makes the copy writable.
// Throws GameError on failure; dst is then unchanged.
void copyFile(const std::string& src, const std::string& dst);
void makeWritable(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool createFolder(const std::string& path);
// Creates the folder only if nothing has that name yet; true only when this call created it.
bool createNewFolder(const std::string& path);
// Deletes the folder with everything in it; true when it is gone afterwards.
bool deleteFolder(const std::string& path);
// Moves a file aside (e.g. "x.xml" -> "x.xml.broken"), never overwriting an earlier copy:
// returns the new name, or "" when the file could not be moved.
std::string keepBrokenFile(const std::string& path);

// True for a single file or folder name that stays where it is put: not empty, no "/" or
// "\\", not "." or "..". Names read from player files are checked with it before any use.
bool isPlainName(const std::string& name);

// Writes to "<path>.tmp" in the same folder, flushes, then renames over path.
// Throws GameError naming the file when any step fails; the old file stays intact.
void writeFileAtomically(const std::string& path, const std::string& contents);
void saveXmlAtomically(const TiXmlDocument& doc, const std::string& path);

// Parses XML text (UTF-8) into doc, line ends made "\n" as TiXmlDocument::LoadFile makes them,
// from a copy that ends in several zero bytes: TinyXML steps over a multi-byte character whole,
// and in a text that ends inside one, a single terminating zero is stepped over and the parser
// reads on past its buffer (LoadFile itself does that). False when the text is not valid XML
// (doc's error says why and where).
bool parseXml(TiXmlDocument& doc, std::string text);
// Reads the file and parses it as parseXml does; false also when it cannot be read (doc's
// ErrorId is then TIXML_ERROR_OPENING_FILE). Every XML file the game reads goes through it.
bool loadXml(TiXmlDocument& doc, const std::string& path);

// Opens an http or https address in the desktop's browser (xdg-open, no shell).
// Returns false (and does nothing) for any other kind of address.
bool openWebAddress(const std::string& address);

} // namespace FileUtil
} // namespace Tarvek
