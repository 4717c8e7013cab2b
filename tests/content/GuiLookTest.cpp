// The GUI look as CEGUI sees it: the scheme, its imagesets and fonts, the looknfeel and
// the layouts, loaded through CEGUI's null renderer (no window needed).
#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Null/Renderer.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
// Initialised from top to bottom within this file, so dataDir must stay above guiDir, which is
// built from it.
const std::string dataDir = ZELVANE_DATA_DIR;
const std::string guiDir = dataDir + "/gui";

// Reads in binary mode, so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string rather than an error.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Names of the files of one kind (element <kind filename="...">) the scheme declares.
std::vector<std::string> schemeFiles(const char* kind)
{
    // Reads the scheme as plain XML, without CEGUI, so it also works when CEGUI cannot load it.
    // The check is an EXPECT because ASSERT macros need a function returning void; a scheme that
    // does not parse fails the test and gives an empty list.
    TiXmlDocument doc;
    const std::string path = guiDir + "/schemes/TarvekLook.scheme";
    EXPECT_TRUE(doc.LoadFile(path.c_str())) << path;
    std::vector<std::string> files;
    if (doc.RootElement())
        for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(kind); e;
             e = e->NextSiblingElement(kind))
            files.push_back(e->Attribute("filename") ? e->Attribute("filename") : "");
    return files;
}

// Every imageset file of the GUI folder, in name order.
std::vector<std::string> imagesetFiles()
{
    // Directory iteration has no fixed order, so the sort makes loading and failure messages the
    // same on each machine.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(guiDir + "/imagesets"))
        if (entry.path().extension() == ".imageset")
            files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// A CEGUI system on the null renderer with the data folder's GUI resource folders.
class GuiLook : public ::testing::Test
{
protected:
    // Runs once for the suite, since CEGUI::System is a singleton. The folders and the default
    // resource groups must be set before the scheme is loaded, because its files are looked up
    // through them.
    static void SetUpTestSuite()
    {
        CEGUI::NullRenderer::bootstrapSystem();
        // bootstrapSystem() without a provider argument creates a DefaultResourceProvider, which
        // makes this cast valid.
        auto* rp =
            static_cast<CEGUI::DefaultResourceProvider*>(CEGUI::System::getSingleton().getResourceProvider());
        rp->setResourceGroupDirectory("schemes", guiDir + "/schemes/");
        rp->setResourceGroupDirectory("imagesets", guiDir + "/imagesets/");
        rp->setResourceGroupDirectory("fonts", guiDir + "/fonts/");
        rp->setResourceGroupDirectory("looknfeels", guiDir + "/looknfeel/");
        rp->setResourceGroupDirectory("layouts", guiDir + "/layouts/");
        CEGUI::ImageManager::setImagesetDefaultResourceGroup("imagesets");
        CEGUI::Font::setDefaultResourceGroup("fonts");
        CEGUI::Scheme::setDefaultResourceGroup("schemes");
        CEGUI::WidgetLookManager::setDefaultResourceGroup("looknfeels");
        CEGUI::WindowManager::setDefaultResourceGroup("layouts");
        try
        {
            // Also loads the imagesets, fonts and looknfeel that the scheme names, so the loop
            // below takes only imagesets the scheme does not declare.
            CEGUI::SchemeManager::getSingleton().createFromFile("TarvekLook.scheme");
            // The screens load the other imagesets of the folder when they show them.
            const std::vector<std::string> declared = schemeFiles("Imageset");
            for (const std::string& file : imagesetFiles())
                if (std::find(declared.begin(), declared.end(), file) == declared.end())
                    CEGUI::ImageManager::getSingleton().loadImageset(file);
        }
        catch (const CEGUI::Exception& e)
        {
            // Kept as text instead of failing here, so that SetUp() can report it for each test of
            // the suite.
            loadError = e.getMessage().c_str();
        }
    }
    static void TearDownTestSuite() { CEGUI::NullRenderer::destroySystem(); }

    // A fatal failure in SetUp() makes gtest skip the test body, so no test works on a half-loaded
    // look.
    void SetUp() override { ASSERT_EQ(loadError, "") << "TarvekLook.scheme does not load"; }

    static bool imageExists(const std::string& name)
    {
        return CEGUI::ImageManager::getSingleton().isDefined(name);
    }

    // Static because SetUpTestSuite() fills it before the first fixture object exists. Empty means
    // that loading succeeded.
    static std::string loadError;
};
std::string GuiLook::loadError;

// Uses plain TEST and no CEGUI, so a missing file is reported by name even when the scheme fails
// to load and the GuiLook tests stop in SetUp().
TEST(GuiData, SchemeFilesExistAfterTheBuild)
{
    // Pairs an element name of the scheme with the folder its files live in.
    const std::vector<std::pair<const char*, std::string>> kinds = {
        {"Imageset", "/imagesets/"}, {"Font", "/fonts/"}, {"LookNFeel", "/looknfeel/"}};
    for (const auto& [kind, folder] : kinds)
    {
        const std::vector<std::string> files = schemeFiles(kind);
        EXPECT_FALSE(files.empty()) << "the scheme declares no " << kind;
        for (const std::string& file : files)
            EXPECT_TRUE(fs::exists(guiDir + folder + file)) << kind << " " << file << " is missing";
    }
    // Each font's TrueType file sits next to it.
    for (const std::string& file : schemeFiles("Font"))
    {
        TiXmlDocument doc;
        ASSERT_TRUE(doc.LoadFile((guiDir + "/fonts/" + file).c_str())) << file;
        // The root element of a font file names its TrueType file, taken here as relative to the
        // fonts folder.
        const char* ttf = doc.RootElement()->Attribute("filename");
        ASSERT_NE(ttf, nullptr) << file;
        EXPECT_TRUE(fs::exists(guiDir + "/fonts/" + ttf)) << ttf << " (named by " << file << ") is missing";
    }
}

// These names are plain strings, so a renamed font, image or widget type would otherwise show only
// at run time. EXPECT lists all the missing ones in one run.
TEST_F(GuiLook, NamesTheCodeUsesAreDefined)
{
    for (const char* font :
         {"MainFont", "IngameMediumFont", "IngameSmallFont", "GUIMessageFont", "IngameTinyFont"})
        EXPECT_TRUE(CEGUI::FontManager::getSingleton().isDefined(font)) << font;
    for (const char* image :
         {"TarvekLook/MouseArrow", "TarvekLook/MouseTarget", "TarvekLook/MouseTargetCE",
          "TarvekLook/ListboxSelectionBrush", "TarvekIntro/Image", "TarvekMenuBackground/Image",
          "TarvekExtrasInterface/LeftBar", "TarvekExtrasInterface/RightBar", "TarvekIngame/FloatingBarBack",
          "TarvekIngame/FloatingBarBlue"})
        EXPECT_TRUE(imageExists(image)) << image;
    for (const char* type :
         {"DefaultWindow", "TarvekLook/Button", "TarvekLook/ImageButton", "TarvekLook/StaticImage",
          "TarvekLook/StaticText", "TarvekLook/FrameWindow", "TarvekLook/Listbox",
          "TarvekLook/MultiColumnList", "TarvekLook/Combobox", "TarvekLook/RadioButton",
          "TarvekLook/HorizontalScrollbar", "TarvekLook/Editbox", "TarvekLook/Frame"})
        EXPECT_TRUE(CEGUI::WindowFactoryManager::getSingleton().isFactoryPresent(type)) << type;
}

// Every widget type of the scheme builds (with all its parts) and draws in every state
// its renderer asks for, with content in the lists.
TEST_F(GuiLook, EveryWidgetTypeBuildsAndDraws)
{
    CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
    // Gives windows that set no font of their own one to draw their text with.
    context.setDefaultFont("MainFont");
    CEGUI::WindowManager& wm = CEGUI::WindowManager::getSingleton();
    CEGUI::Window* root = wm.createWindow("DefaultWindow", "Root");
    context.setRootWindow(root);
    // The scheme is read a second time as XML to list its FalagardMapping elements; a newly mapped
    // type is thus tested without a change here.
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile((guiDir + "/schemes/TarvekLook.scheme").c_str()));
    int index = 0;
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("FalagardMapping"); e;
         e = e->NextSiblingElement("FalagardMapping"))
    {
        const std::string type = e->Attribute("windowType");
        try
        {
            // Children of one parent need different names, so the counter gives w0, w1 and so on.
            CEGUI::Window* w = wm.createWindow(type, "w" + std::to_string(index++));
            w->setText("Text");
            // The edges are left, top, right and bottom in pixels with no relative part: from
            // 10,10 to 260,210, a widget of 250 by 200.
            w->setArea(CEGUI::URect(CEGUI::UDim(0, 10), CEGUI::UDim(0, 10), CEGUI::UDim(0, 260),
                                    CEGUI::UDim(0, 210)));
            root->addChild(w);
            // The casts pick out widgets that hold content, because an empty list would never draw
            // an item or its selection brush. List items are deleted by their list by default, so
            // nothing here frees them.
            if (auto* list = dynamic_cast<CEGUI::Listbox*>(w))
            {
                auto* item = new CEGUI::ListboxTextItem("Item");
                item->setSelectionBrushImage("TarvekLook/ListboxSelectionBrush");
                list->addItem(item);
                list->setItemSelectState(item, true);
            }
            if (auto* columns = dynamic_cast<CEGUI::MultiColumnList*>(w))
            {
                // Two columns of half the width each, with the ids 0 and 1. addRow() returns the
                // index of the new row, which setItem() takes after the column id.
                columns->addColumn("Action", 0, CEGUI::UDim(0.5f, 0));
                columns->addColumn("Key", 1, CEGUI::UDim(0.5f, 0));
                columns->setItem(new CEGUI::ListboxTextItem("Jump"), 0, columns->addRow());
            }
            if (auto* combo = dynamic_cast<CEGUI::Combobox*>(w))
                combo->addItem(new CEGUI::ListboxTextItem("English"));
            // Setting a property a type does not have throws, so only types with an Image property
            // get one.
            if (w->isPropertyPresent("Image"))
                w->setProperty("Image", "TarvekLook/MouseArrow");
            // Drawing is what brings up a missing image or state in the look, so each change of
            // state is followed by a render. Widgets already built stay on the root and are drawn
            // again.
            CEGUI::System::getSingleton().renderAllGUIContexts();
            w->setEnabled(false);
            CEGUI::System::getSingleton().renderAllGUIContexts();
            if (auto* toggle = dynamic_cast<CEGUI::ToggleButton*>(w))
            {
                // The widget was just disabled; enabling it first makes the selected state the
                // enabled one.
                w->setEnabled(true);
                toggle->setSelected(true);
                CEGUI::System::getSingleton().renderAllGUIContexts();
            }
        }
        catch (const CEGUI::Exception& ex)
        {
            // Caught per type, so one broken mapping does not hide the others.
            ADD_FAILURE() << type << ": " << ex.getMessage();
        }
    }
    // Destroys the widgets attached to the root as well.
    wm.destroyWindow(root);
}

// Every sheet decoded to a picture, and each image of its imageset lies inside it.
TEST_F(GuiLook, ImagesLieInsideTheirDecodedSheets)
{
    CEGUI::Renderer* renderer = CEGUI::System::getSingleton().getRenderer();
    for (const std::string& file : imagesetFiles())
    {
        TiXmlDocument doc;
        ASSERT_TRUE(doc.LoadFile((guiDir + "/imagesets/" + file).c_str())) << file;
        // CEGUI stores the picture of an imageset as a texture under the imageset's name, so this
        // name finds the sheet SetUpTestSuite() loaded.
        const std::string name = doc.RootElement()->Attribute("name");
        ASSERT_TRUE(renderer->isTextureDefined(name)) << file;
        const CEGUI::Sizef sheet = renderer->getTexture(name).getOriginalDataSize();
        EXPECT_GT(sheet.d_width * sheet.d_height, 0.0f) << file << ": its picture did not decode";
        int images = 0;
        for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("Image"); e;
             e = e->NextSiblingElement("Image"), ++images)
        {
            // TinyXML leaves a variable untouched when its attribute is missing, so these starting
            // values are ones the check below rejects: without xPos, x stays -1.
            int x = -1, y = -1, w = 0, h = 0;
            e->QueryIntAttribute("xPos", &x);
            e->QueryIntAttribute("yPos", &y);
            e->QueryIntAttribute("width", &w);
            e->QueryIntAttribute("height", &h);
            // An image may touch the far edge: on a sheet 256 wide, x 192 with width 64 passes and
            // x 193 does not.
            EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && float(x + w) <= sheet.d_width &&
                        float(y + h) <= sheet.d_height)
                << file << ": image " << e->Attribute("name") << " (" << x << "," << y << " " << w << "x" << h
                << ") does not lie inside the " << sheet.d_width << "x" << sheet.d_height << " picture";
        }
        // An imageset with no images would otherwise pass the loop unchecked.
        EXPECT_GT(images, 0) << file;
    }
}

// "set:X image:Y" (the form the screens write) or "X/Y".
std::string imageName(const std::string& value)
{
    // Turns "set:TarvekLook image:MouseArrow" into "TarvekLook/MouseArrow", the form ImageManager
    // uses. Spaces around the parts are allowed, and text of any other shape is returned as it
    // stands.
    static const std::regex setForm(R"(^\s*set:\s*(\S+)\s+image:\s*(\S+)\s*$)");
    std::smatch m;
    if (std::regex_match(value, m, setForm))
        return m[1].str() + "/" + m[2].str();
    return value;
}

// Properties whose values are images, in the looknfeel and in every committed layout.
TEST_F(GuiLook, EveryImageTheLookAndTheLayoutsNameExists)
{
    // The looknfeel comes from the data folder, the layouts from the source tree. Without a
    // layouts folder only the looknfeel is checked.
    std::vector<std::string> files = {guiDir + "/looknfeel/TarvekLook.looknfeel"};
    const fs::path layouts = fs::path(ZELVANE_SOURCE_DIR) / "content/data_DEMO/gui/layouts";
    if (fs::exists(layouts))
        for (const auto& entry : fs::directory_iterator(layouts))
            if (entry.path().extension() == ".layout")
                files.push_back(entry.path().string());
    // <Image name=...>, <ImageDim name=...>, and Property name/value pairs naming images.
    static const std::regex imageRef(R"re(<(?:Image|ImageDim)\s[^>]*name="([^"]+)")re");
    // Matches only when value directly follows name, with either attribute's first letter in upper
    // or lower case. Group 1 is the property name and group 2 its value.
    static const std::regex property(R"re(<Property\s+(?:[Nn]ame)="([^"]*)"\s+(?:[Vv]alue)="([^"]*)")re");
    for (const std::string& file : files)
    {
        // Must stay a named string: the regex iterators and their matches point into it.
        const std::string text = readFile(file);
        for (std::sregex_iterator m(text.begin(), text.end(), imageRef), end; m != end; ++m)
            EXPECT_TRUE(imageExists((*m)[1].str())) << file << " names the missing image " << (*m)[1].str();
        for (std::sregex_iterator m(text.begin(), text.end(), property), end; m != end; ++m)
        {
            const std::string name = (*m)[1].str(), value = (*m)[2].str();
            // Goes by the ending, so "NormalImage" counts and "ImageColour" does not. Testing the
            // length first keeps size() - 5 from wrapping round on shorter names.
            const bool isImage = name.size() >= 5 && name.compare(name.size() - 5, 5, "Image") == 0;
            // An empty value names no image, so there is nothing to look up.
            if (isImage && !value.empty())
            {
                EXPECT_TRUE(imageExists(imageName(value)))
                    << file << ": " << name << " names the missing image " << value;
            }
        }
    }
}

// Each language of languages.xml has its word pictures (one per "Picture_" text; the menu
// pairs share a size so screens can swap them) and its two end pictures.
TEST_F(GuiLook, EveryLanguageHasItsPictures)
{
    const std::vector<std::string> files = imagesetFiles();
    // A set, because each language looks up three file names in it.
    const std::set<std::string> inFolder(files.begin(), files.end());
    TiXmlDocument list;
    ASSERT_TRUE(list.LoadFile((dataDir + "/texts/languages.xml").c_str()));
    int languages = 0;
    for (const TiXmlElement* l = list.RootElement()->FirstChildElement("language"); l;
         l = l->NextSiblingElement("language"), ++languages)
    {
        // The id is also the ending of the two end picture names, so the files have to follow the
        // ids in languages.xml.
        const std::string id = l->Attribute("id"), imageset = l->Attribute("imageset");
        for (const std::string& set : {imageset, "TarvekDemoEnd" + id, "TarvekGameEnd" + id})
            EXPECT_TRUE(inFolder.count(set + ".imageset")) << "the GUI folder has no " << set << ".imageset";
        EXPECT_TRUE(imageExists("TarvekDemoEnd" + id + "/Image")) << id;
        EXPECT_TRUE(imageExists("TarvekGameEnd" + id + "/Image")) << id;
        TiXmlDocument texts;
        ASSERT_TRUE(texts.LoadFile((dataDir + "/texts/" + l->Attribute("file")).c_str())) << id;
        int pictures = 0;
        for (const TiXmlElement* t = texts.RootElement()->FirstChildElement("text"); t;
             t = t->NextSiblingElement("text"))
        {
            const std::string textId = t->Attribute("id");
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (textId.rfind("Picture_", 0) != 0)
                continue;
            ++pictures;
            // Drops the 8 characters of "Picture_": the text "Picture_StartNormal" asks for the
            // image "StartNormal" in the language's imageset.
            const std::string name = imageset + "/" + textId.substr(8);
            ASSERT_TRUE(imageExists(name)) << name;
            // Only names ending in "Normal" have a partner: "StartNormal" is compared with
            // "StartSelect". Both must exist before get() is called, as it throws for an unknown
            // image.
            if (name.size() > 6 && name.compare(name.size() - 6, 6, "Normal") == 0)
            {
                const std::string partner = name.substr(0, name.size() - 6) + "Select";
                ASSERT_TRUE(imageExists(partner)) << partner;
                EXPECT_EQ(CEGUI::ImageManager::getSingleton().get(name).getRenderedSize(),
                          CEGUI::ImageManager::getSingleton().get(partner).getRenderedSize())
                    << name << " and its Select picture differ in size";
            }
        }
        // An exact count, so a text missing from one language fails as well as an extra one.
        // Adding a picture text means changing this number and each language file.
        EXPECT_EQ(pictures, 42) << id;
    }
    EXPECT_GE(languages, 2);
}

// Generated binaries are made by the build; git must never hold them.
TEST(Repository, TracksNoGeneratedBinaries)
{
    // The quotes keep a source path with spaces in one piece for the shell.
    const std::string command = "git -C \"" + std::string(ZELVANE_SOURCE_DIR) + "\" ls-files";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // Lower case with the dot, the form the extension is brought into before the lookup.
    static const std::set<std::string> binary = {".png", ".jpg",  ".jpeg",     ".ttf", ".wav",
                                                 ".ogg", ".mesh", ".skeleton", ".dds", ".tga"};
    char line[4096];
    int files = 0;
    while (fgets(line, sizeof line, pipe))
    {
        // fgets() keeps the line end, and an extension of ".png" plus a newline would not be found
        // in the set.
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        std::string ext = fs::path(name).extension().string();
        // The cast matters because tolower() is undefined for negative values, which bytes above
        // 127 are where char is signed. ".PNG" becomes ".png".
        for (char& c : ext)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_FALSE(binary.count(ext)) << name << " is a generated binary tracked by git";
        ++files;
    }
    // pclose() returns the exit status of the command, so a missing git or a folder that is no
    // repository fails here.
    EXPECT_EQ(pclose(pipe), 0) << command;
    // With no output the loop would check nothing and the test would pass without having looked at
    // a file.
    EXPECT_GT(files, 0);
}

} // namespace
