/*
 * Checks how actions are bound to keys and mouse buttons, from rebinding one action up to loading
 * a whole profile. Most tests fill the two public maps of an input manager built on a null
 * pointer, call one of its binding functions, and compare the maps flattened into a single string.
 * Others feed OIS events in by hand and read what arrives at a logging listener. The last tests
 * leave the manager's state aside and look at XML: one rewrites key codes in a temporary profile
 * file, the other compares the default bindings with the texts of both languages.
 */
#include "TestFiles.h"
#include "core/Error.h"
#include "frontend/ProfileManager.h"
#include "frontend/ProfileTestData.h"
#include "input/ActionListener.h"
#include "input/InputManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <set>
#include <string>
#include <vector>

using namespace Tarvek;

namespace
{
// "17=MoveForward 18=Activate | 0=Shoot": both maps, unbound entries included ("17=").
std::string describe(const InputManager& input)
{
    // The expected strings list codes in ascending order, so the maps have to iterate that way for
    // the comparisons to hold. An unbound entry stays visible as a code with nothing after the
    // equals sign, which tells it apart from an entry that was removed.
    std::string out;
    // The separating space is left out before the first key only. Mouse entries need no such test,
    // because the bar already stands before them.
    for (const auto& [code, action] : input.keyActions)
        out += (out.empty() ? "" : " ") + std::to_string(code) + "=" + action;
    out += " |";
    for (const auto& [button, action] : input.mouseActions)
        out += " " + std::to_string(button) + "=" + action;
    return out;
}

// Assigning whole maps drops whatever was bound before and bypasses the swapping done by the
// setters, so a test starts from exactly these five bindings.
void bindDefaults(InputManager& input)
{
    input.keyActions = {{17, "MoveForward"}, {18, "Activate"}, {30, "MoveLeft"}};
    input.mouseActions = {{0, "Shoot"}, {1, "AbsorbCE"}};
}

// Keeps presses, releases and moves in one list in the order they arrive, so a test can check
// order as well as content. A release of an unbound input shows up as "up " with an empty name.
struct ActionLog : ActionListener
{
    std::vector<std::string> log;
    void actionPressed(const std::string& a) override { log.push_back("down " + a); }
    void actionReleased(const std::string& a) override { log.push_back("up " + a); }
    bool mouseMoved(const OIS::MouseEvent&) override
    {
        log.push_back("move");
        return true;
    }
};
} // namespace

TEST(ActionMapping, RebindingSwapsWithTheActionThatHadTheKeyOrButton)
{
    struct Case
    {
        const char* what;
        bool mouse; // setMouseButtonForAction, else setKeyForAction
        const char* action;
        // A key code or a mouse button number, depending on the flag above.
        int code;
        const char* expected;
    };
    // The rule behind the table is that the action losing its place receives the place the rebound
    // action gives up. With MoveForward on 17 and Activate on 18, binding MoveForward to 18 puts
    // Activate on 17. If the rebound action had no place before, as with Heal, there is nothing to
    // hand over and the displaced action drops out.
    const Case cases[] = {
        {"key taken by another action: it gets the old key", false, "MoveForward", 18,
         "17=Activate 18=MoveForward 30=MoveLeft | 0=Shoot 1=AbsorbCE"},
        {"key of an action that had a button: it gets the button", false, "Shoot", 18,
         "17=MoveForward 18=Shoot 30=MoveLeft | 0=Activate 1=AbsorbCE"},
        {"the key the action already has: nothing changes", false, "MoveForward", 17,
         "17=MoveForward 18=Activate 30=MoveLeft | 0=Shoot 1=AbsorbCE"},
        {"a free key: the old key becomes unbound", false, "MoveForward", 50,
         "17= 18=Activate 30=MoveLeft 50=MoveForward | 0=Shoot 1=AbsorbCE"},
        {"a new action on a taken key: the other action loses it", false, "Heal", 30,
         "17=MoveForward 18=Activate 30=Heal | 0=Shoot 1=AbsorbCE"},
        {"button taken by a key action: it gets the old key", true, "Activate", 0,
         "17=MoveForward 18=Shoot 30=MoveLeft | 0=Activate 1=AbsorbCE"},
        {"button taken by a button action: they swap", true, "Shoot", 1,
         "17=MoveForward 18=Activate 30=MoveLeft | 0=AbsorbCE 1=Shoot"},
        {"the button the action already has: nothing changes", true, "Shoot", 0,
         "17=MoveForward 18=Activate 30=MoveLeft | 0=Shoot 1=AbsorbCE"},
        {"a free button", true, "MoveLeft", 2,
         "17=MoveForward 18=Activate 30= | 0=Shoot 1=AbsorbCE 2=MoveLeft"},
    };
    for (const Case& c : cases)
    {
        // Each case gets its own manager, since a rebinding left over from the previous row would
        // change the result of the next.
        InputManager input(nullptr);
        bindDefaults(input);
        if (c.mouse)
            input.setMouseButtonForAction(c.action, c.code);
        else
            input.setKeyForAction(c.action, c.code);
        EXPECT_EQ(describe(input), c.expected) << c.what;
    }
}

TEST(ActionMapping, OnlyTheFirstEarlierBindingOfEachMapMoves)
{
    InputManager input(nullptr);
    // Shoot starts on keys 17 and 20 and on buttons 0 and 1, and then takes key 30 from MoveLeft.
    // The first entry of each map, key 17 and button 0, passes to MoveLeft, while key 20 and
    // button 1 stay with Shoot.
    input.keyActions = {{17, "Shoot"}, {20, "Shoot"}, {30, "MoveLeft"}};
    input.mouseActions = {{0, "Shoot"}, {1, "Shoot"}};
    input.setKeyForAction("Shoot", 30);
    EXPECT_EQ(describe(input), "17=MoveLeft 20=Shoot 30=Shoot | 0=MoveLeft 1=Shoot");
}

TEST(ActionMapping, InputNamePrefersTheKeyAndNamesAMissingAction)
{
    InputManager input(nullptr);
    input.keyActions = {{18, "Activate"}};
    // Activate sits on key 18 and on button 2 as well, so the lookup has a choice to make, and the
    // key has to win.
    input.mouseActions = {{0, "Shoot"}, {1, "AbsorbCE"}, {2, "Activate"}};
    // Without a keyboard the key names are unknown; the code stands in for it.
    EXPECT_EQ(input.getInputName("Activate"), "Key #18");
    EXPECT_EQ(input.getInputName("AbsorbCE"), "Right mouse button");
    try
    {
        // An action found in neither map must throw. Returning normally would reach the failure on
        // the next line.
        input.getInputName("Jump");
        ADD_FAILURE() << "no error for an unbound action";
    }
    catch (const GameError& e)
    {
        EXPECT_STREQ(e.what(), "Action \"Jump\" doesn't exist");
    }
    // Moved to a free key, the action leaves its old key and its button unbound.
    input.setKeyForAction("Activate", 30);
    // Key 30 was free, so there is no displaced action to take over key 18 or button 2, and both
    // are left with an empty name.
    EXPECT_EQ(input.getInputName("Activate"), "Key #30");
    input.setKeyForAction("Activate", 50);
    // Button 2 holds an empty name by now, so Heal takes it without pushing out another action,
    // and Activate is still found on key 50.
    input.setMouseButtonForAction("Heal", 2);
    EXPECT_EQ(input.getInputName("Activate"), "Key #50");
    EXPECT_EQ(input.getInputName("Heal"), "Middle mouse button");
}

TEST(ActionMapping, ALoadedProfileSwapsAgainstThePreviousOneAndReachesTheListener)
{
    InputManager input(nullptr);
    // The profile lists run from action to code, the reverse of the manager's maps, which run from
    // code to action.
    input.loadMapping({{"MoveForward", 17}, {"Activate", 18}}, {{"Shoot", 0}});
    // The second profile is applied over the first without clearing.
    input.loadMapping({{"Activate", 17}}, {{"AbsorbCE", 0}});
    // Activate moves from 18 to 17, so MoveForward gets 18 in exchange. AbsorbCE had no button
    // before, so Shoot gets nothing for losing button 0 and disappears from the maps.
    EXPECT_EQ(describe(input), "17=Activate 18=MoveForward | 0=AbsorbCE");

    ActionLog listener;
    input.setActionListener(&listener);
    OIS::MouseState state;
    // KC_E is code 18, which the second profile left to MoveForward. The event carries the code,
    // and the name comes from the map.
    input.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_E, 0));
    input.mouseReleased(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
    input.keyReleased(OIS::KeyEvent(nullptr, OIS::KC_Z, 0)); // unbound: the empty name
    EXPECT_EQ(listener.log, (std::vector<std::string>{"down MoveForward", "up AbsorbCE", "up "}));

    // No listener at all (during a state change): every kind of event is dropped.
    input.setActionListener(nullptr);
    input.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_E, 0));
    input.keyReleased(OIS::KeyEvent(nullptr, OIS::KC_E, 0));
    input.mouseMoved(OIS::MouseEvent(nullptr, state));
    input.mousePressed(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
    input.mouseReleased(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
    // The three entries are those logged before the listener was taken away; the five events sent
    // since then added nothing.
    EXPECT_EQ(listener.log.size(), 3u);
}

TEST(ActionMapping, MakingAProfileCurrentBindsItsKeys)
{
    // Declared first and so destroyed last, after the profile manager that works with the folder.
    Testing::ProfileDataFolder folder("mapping_profile");
    InputManager input(nullptr);
    ProfileManager profiles;
    // The profile manager has to know the input manager before a profile is made current, since
    // that is the step that passes the bindings on.
    profiles.setInputManager(&input);
    profiles.loadProfileList();
    // Without a profile there would be no bindings, and the lookups with at() below would throw,
    // so a failure here ends the test.
    ASSERT_TRUE(profiles.createProfile("Anna"));
    ASSERT_TRUE(profiles.setCurrentProfile("Anna"));
    EXPECT_EQ(input.keyActions.at(17), "MoveForward");
    EXPECT_EQ(input.keyActions.at(1), "Exit");
    EXPECT_EQ(input.mouseActions.at(0), "Shoot");
    EXPECT_EQ(input.getInputName("AbsorbCE"), "Right mouse button");
}

TEST(ActionMapping, RewritingKeyCodesTouchesOnlyListedKeyBindings)
{
    TestFiles::TempDir dir("zelvane_keycodes");
    const std::string file = (dir.path / "config_profile.xml").string();
    TestFiles::writeAll(
        file, "<config><key_mapping>"
              "<mapping action=\"MoveForward\" key_code=\"17\" text_id=\"Action_MoveForward\" "
              "customizer=\"true\" />"
              "<mapping action=\"Exit\" key_code=\"1\" text_id=\"Action_Exit\" customizer=\"false\" />"
              "</key_mapping><mouse_mapping>"
              "<mapping action=\"Shoot\" mouse_button=\"0\" />"
              "</mouse_mapping><other keep=\"yes\" /></config>");
    // Shoot is listed under the mouse mapping only and Jump nowhere in the file. Both must be
    // ignored, so neither the button changes nor a new key entry appears. Exit is in the file but
    // not in this list and keeps code 1.
    InputManager::writeKeyCodes(file, {{"MoveForward", 200}, {"Shoot", 5}, {"Jump", 9}});

    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(file.c_str()));
    const TiXmlElement* keys = doc.RootElement()->FirstChildElement("key_mapping");
    const TiXmlElement* first = keys->FirstChildElement("mapping");
    EXPECT_STREQ(first->Attribute("key_code"), "200");
    EXPECT_STREQ(first->Attribute("text_id"), "Action_MoveForward");
    EXPECT_STREQ(first->Attribute("customizer"), "true");
    EXPECT_STREQ(first->NextSiblingElement("mapping")->Attribute("key_code"), "1");
    EXPECT_EQ(first->NextSiblingElement("mapping")->NextSiblingElement("mapping"), nullptr)
        << "nothing added";
    const TiXmlElement* button =
        doc.RootElement()->FirstChildElement("mouse_mapping")->FirstChildElement("mapping");
    EXPECT_STREQ(button->Attribute("mouse_button"), "0");
    EXPECT_NE(doc.RootElement()->FirstChildElement("other"), nullptr);

    // A broken file is reported by name and left as it was.
    TestFiles::writeAll(file, "<config><key_mapping>");
    try
    {
        InputManager::writeKeyCodes(file, {{"MoveForward", 17}});
        ADD_FAILURE() << "no error for a broken file";
    }
    catch (const GameError& e)
    {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
    // Comparing the whole text shows that the failed call did not write a partly parsed document
    // back.
    EXPECT_EQ(TestFiles::readAll(file), "<config><key_mapping>");
    // A missing file is an error even when there is nothing to rewrite, and the attempt must not
    // create it.
    EXPECT_THROW(InputManager::writeKeyCodes((dir.path / "missing.xml").string(), {}), GameError);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "missing.xml"));
}

TEST(ActionMapping, DefaultBindingsCoverEveryActionWithLabelsInBothLanguages)
{
    const std::string content = std::string(ZELVANE_SOURCE_DIR) + "/content/data_DEMO";
    TiXmlDocument config;
    ASSERT_TRUE(config.LoadFile((content + "/default/config_profile.xml").c_str()));
    // One set serves both lists, so an action bound to a key and to a button as well counts as
    // bound twice.
    std::set<std::string> actions, textIds;
    for (const char* list : {"key_mapping", "mouse_mapping"})
        for (const TiXmlElement* m =
                 config.RootElement()->FirstChildElement(list)->FirstChildElement("mapping");
             m; m = m->NextSiblingElement("mapping"))
        {
            EXPECT_TRUE(actions.insert(m->Attribute("action")).second)
                << "bound twice: " << m->Attribute("action");
            // This check stops the test, because building a string from a null attribute on the
            // next line would be undefined behaviour.
            ASSERT_NE(m->Attribute("text_id"), nullptr) << m->Attribute("action");
            textIds.insert(m->Attribute("text_id"));
        }
    // The sets must be equal, so a new default binding has to be added here too, and a removed one
    // taken out.
    const std::set<std::string> expected = {
        "MoveForward", "MoveBackward", "MoveLeft",  "MoveRight", "Shoot",   "AbsorbCE", "Activate", "EMP",
        "Heal",        "Destruction",  "QuickSave", "QuickLoad", "HideMap", "Options",  "Exit"};
    EXPECT_EQ(actions, expected);

    for (const char* language : {"english.xml", "german.xml"})
    {
        TiXmlDocument texts;
        ASSERT_TRUE(texts.LoadFile((content + "/texts/" + language).c_str())) << language;
        // A text counts only if it has an id and some content; TinyXML returns null for the text
        // of an empty element.
        std::set<std::string> ids;
        for (const TiXmlElement* t = texts.RootElement()->FirstChildElement("text"); t;
             t = t->NextSiblingElement("text"))
            if (t->Attribute("id") && t->GetText())
                ids.insert(t->Attribute("id"));
        // The comparison goes one way: texts that no binding refers to are allowed.
        for (const std::string& id : textIds)
            EXPECT_TRUE(ids.count(id)) << language << " has no text " << id;
    }
}
