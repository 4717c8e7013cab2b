// The settings the options screen edits, and the rules it applies to them without a window:
// the resolutions the render system can show, the shadow quality as one level, the key
// bindings with their swap rule, and the write-back of "config.xml" and of a profile's
// bindings, each file replaced atomically so a crash never leaves it half written.
#pragma once
#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

namespace Tarvek
{

// One entry of "/default/resolutions.xml": the label's text id and the render system's mode.
struct ResolutionChoice
{
    std::string textId;
    std::string modeId;
};

// One customisable or fixed action of a profile's "key_mapping".
struct KeyBinding
{
    std::string action;
    int key = 0;
    std::string textId;
    bool customizable = false;
};

namespace OptionsSettings
{

// The resolutions of the file (root "resolutions", elements "resolution" with "id" and
// "text_id") whose id is one of the render system's modes, in file order. Throws GameError
// naming the file when it cannot be read, has another root, or an entry lacks an attribute.
std::vector<ResolutionChoice> readResolutions(const std::string& path, const std::vector<std::string>& modes);
// The mode of a text id; throws GameError "Resolutions "<id>" not found. View 'resolutions.xml".
const std::string& findResolutionId(const std::vector<ResolutionChoice>& resolutions,
                                    const std::string& textId);
// The entry that shows a mode, or -1.
int resolutionIndex(const std::vector<ResolutionChoice>& resolutions, const std::string& modeId);

// 2 when the level's lights cast shadows (whatever the player's light does), else 1 when
// the player's light does, else 0; and back: 0 neither, 1 the player's light, 2 the level's.
int shadowLevel(bool levelLightsCastShadows, bool playerLightCastsShadows);
std::pair<bool, bool> shadowFlags(int level);

// Sets several keys of "config.xml" in one load-and-save; a key not there yet is appended
// and every other element stays. Throws GameError naming the file when it cannot be read or
// written; the file is then unchanged.
void writeConfigKeys(const std::string& path, const std::vector<std::pair<std::string, std::string>>& values);

// A profile's "config"/"key_mapping" entries in file order. Throws GameError naming the
// file when it cannot be read; entries are read as readKeyMappings reads them.
std::vector<KeyBinding> readKeyBindings(const std::string& profileConfig);
// The "mapping" entries of a "key_mapping" element (may be null) of `file`, in file order, as
// both play and the options screen use them: an entry without "action", a whole-number
// "key_code", "text_id" or a "customizer" of true or false is skipped with a line on stderr
// naming the file and the entry.
std::vector<KeyBinding> readKeyMappings(const TiXmlElement* list, const std::string& file);

} // namespace OptionsSettings

// The rebinding rule of the key list. Binding a row to a key another customisable row has
// swaps the two keys; a key of a fixed action is refused and nothing changes.
class KeyRebinder
{
public:
    explicit KeyRebinder(std::vector<KeyBinding> bindings) : bindings(std::move(bindings)) {}

    // Binds the entry at index to key. Returns the indices whose key changed (the entry
    // itself last); none when the key belongs to a fixed action, the index is not a
    // customisable entry, or the entry has that key already.
    std::vector<size_t> bind(size_t index, int key);

    const std::vector<KeyBinding>& getBindings() const { return bindings; }
    // The (action, key) pairs of the customisable entries, as the profile's file keeps them.
    std::vector<std::pair<std::string, int>> customKeys() const;

private:
    std::vector<KeyBinding> bindings;
};

} // namespace Tarvek
