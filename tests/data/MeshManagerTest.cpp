/*
 * Checks that decoration meshes listed in an XML file are placed in an Ogre scene, shown, hidden,
 * saved and removed again. Each test writes its own file and builds a MeshManager from it, then
 * looks at the scene directly for entities and nodes of the expected names. Building places the
 * meshes and destruction takes them away, so the inner blocks mark how long a manager lives. The
 * tests share one scene, and what one leaves behind would disturb the next.
 */
#include "HeadlessOgre.h"
#include "core/Error.h"
#include "data/MeshManager.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fstream>
#include <tinyxml.h>

using namespace Tarvek;

namespace
{

// The stream is a temporary that closes at the end of its statement, so the file is complete when
// the path is returned. An existing file of that name is replaced, which is why the tests use
// different names.
std::string writeFile(const std::string& name, const std::string& contents)
{
    const std::string path = ::testing::TempDir() + "/" + name;
    std::ofstream(path) << contents;
    return path;
}

// Stream printing leaves out line breaks and indents, so a whole element can be compared as one
// line.
std::string toText(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.Str();
}

// The defaults place the mesh at the origin without turning it, the rotation being given as w x y
// z. The values go in unescaped, so they must not contain quotes.
std::string mesh(const char* name, const char* visible, const char* position = "0 0 0",
                 const char* rotation = "1 0 0 0", const char* meshName = "pillar.mesh")
{
    return std::string("<mesh name=\"") + name + "\" mesh_name=\"" + meshName + "\" position=\"" + position +
           "\" rotation=\"" + rotation + "\" visible=\"" + visible + "\"/>";
}

// Ogre is started once for the whole suite, not for each test. The "pillar.mesh" the files refer
// to is a plane made in code, so no mesh file is needed.
class DecorationMeshes : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ogre = new TestSupport::HeadlessOgre;
        Ogre::MeshManager::getSingleton().createPlane("pillar.mesh", Ogre::RGN_DEFAULT,
                                                      Ogre::Plane(Ogre::Vector3::UNIT_Z, 0), 10, 10);
    }
    static void TearDownTestSuite()
    {
        delete ogre;
        ogre = nullptr;
    }
    Ogre::SceneManager& scene() { return *ogre->sceneManager; }

    static TestSupport::HeadlessOgre* ogre;
};

TestSupport::HeadlessOgre* DecorationMeshes::ogre = nullptr;

} // namespace

TEST_F(DecorationMeshes, PlacesEveryMeshOnItsOwnNodeAndCleansUp)
{
    const std::string path =
        writeFile("meshes_place.xml", "<meshes>" + mesh("pillar_b", "true", "10 -2.5 300", "0 0 1 0") +
                                          mesh("arch", "false") + "</meshes>");
    {
        // The block ends the manager's life before the checks below it, which look for what its
        // destructor should have removed.
        MeshManager meshes(scene(), path);
        EXPECT_EQ(&MeshManager::getSingleton(), &meshes);
        Ogre::SceneNode* node = scene().getSceneNode("pillar_b");
        EXPECT_EQ(node->getParentSceneNode(), scene().getRootSceneNode());
        EXPECT_EQ(node->getPosition(), Ogre::Vector3(10, -2.5f, 300));
        EXPECT_EQ(node->getOrientation(), Ogre::Quaternion(0, 0, 1, 0));
        EXPECT_EQ(node->getAttachedObject(0), scene().getEntity("pillar_b"));
        EXPECT_EQ(scene().getEntity("pillar_b")->getMesh()->getName(), "pillar.mesh");
        EXPECT_TRUE(meshes.isVisible("pillar_b"));
        EXPECT_FALSE(meshes.isVisible("arch"));
        // The file lists pillar_b first, but the saved elements are expected in the order of their
        // names. Only the name and the visibility are saved, as the rest comes from the mesh file
        // again.
        EXPECT_EQ(toText(*meshes.serialize()), "<meshes><mesh name=\"arch\" visible=\"false\" /><mesh "
                                               "name=\"pillar_b\" visible=\"true\" /></meshes>");
    }
    EXPECT_FALSE(scene().hasEntity("pillar_b"));
    EXPECT_FALSE(scene().hasSceneNode("pillar_b"));
    EXPECT_FALSE(scene().hasEntity("arch"));
    // With the manager gone, asking for it is an error and not a dangling reference.
    EXPECT_THROW(MeshManager::getSingleton(), GameError);
}

TEST_F(DecorationMeshes, VisibilityIsSavedRestoredAndReset)
{
    const std::string path = writeFile("meshes_visibility.xml", "<meshes>" + mesh("gate", "true") +
                                                                    mesh("wall", "true") + "</meshes>");
    // Declared outside the block because it has to outlive the first manager and be read by the
    // second.
    std::unique_ptr<TiXmlElement> saved;
    {
        MeshManager meshes(scene(), path);
        // Hiding reaches what hangs below the mesh's node too.
        Ogre::Entity* lamp = scene().createEntity("lamp", "pillar.mesh");
        scene().getSceneNode("gate")->createChildSceneNode("lamp_node")->attachObject(lamp);
        meshes.hide("gate");
        EXPECT_FALSE(meshes.isVisible("gate"));
        EXPECT_FALSE(lamp->getVisible());
        EXPECT_TRUE(meshes.isVisible("wall"));
        saved = meshes.serialize();

        meshes.resetVisibility();
        EXPECT_TRUE(meshes.isVisible("gate"));
        EXPECT_TRUE(lamp->getVisible());

        try
        {
            meshes.show("ghost");
            FAIL() << "no error";
        }
        catch (const GameError& e)
        {
            EXPECT_STREQ(e.what(), "A mesh named \"ghost\" doesn't exist");
        }
        // The test made the lamp and its node, so it removes them itself. This has to happen
        // before the block ends, while the gate's node they hang below still exists.
        scene().getSceneNode("lamp_node")->detachAllObjects();
        scene().destroySceneNode("lamp_node");
        scene().destroyEntity(lamp);
    }
    MeshManager restored(scene(), path);
    // The file says the gate is visible, so it can only be hidden below because of the saved
    // element.
    restored.deserialize(*saved);
    EXPECT_FALSE(restored.isVisible("gate"));
    EXPECT_TRUE(restored.isVisible("wall"));
}

TEST_F(DecorationMeshes, BadFilesNameTheFileAndMeshAndLeaveNothingBehind)
{
    // In each case start is the reason the error must begin with. The file and the mesh are
    // expected at its end and are checked the same way for all cases.
    const struct
    {
        const char* file;
        std::string body;
        std::string start;
    } cases[] = {
        {"meshes_no_position.xml",
         "<mesh name=\"m\" mesh_name=\"pillar.mesh\" rotation=\"1 0 0 0\" visible=\"true\"/>",
         "\"mesh\" element has no \"position\" attribute"},
        {"meshes_bad_rotation.xml", mesh("m", "true", "0 0 0", "1 0 0"),
         "\"mesh\" element has the malformed \"rotation\" value \"1 0 0\""},
        {"meshes_bad_mesh_file.xml", mesh("m", "true", "0 0 0", "1 0 0 0", "missing.mesh"),
         "Cannot load the mesh file \"missing.mesh\""},
        {"meshes_outside.xml", mesh("m", "true", "0 0 0", "1 0 0 0", "../../secret.mesh"),
         "The name \"../../secret.mesh\" leaves its folder"},
        {"meshes_twice.xml", mesh("m", "true") + mesh("m", "false"),
         "A mesh named \"m\" is already in the scene"},
    };
    for (const auto& c : cases)
    {
        // The good mesh comes first, so the failure strikes when something is already in the
        // scene. The destructor doesn't run for an object whose constructor threw, so the
        // constructor has to see to it that "first" goes away again.
        const std::string path = writeFile(c.file, "<meshes>" + mesh("first", "true") + c.body + "</meshes>");
        try
        {
            MeshManager meshes(scene(), path);
            // Unlike FAIL, this doesn't leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.file;
        }
        catch (const GameError& e)
        {
            EXPECT_THAT(e.what(), ::testing::StartsWith(c.start)) << c.file;
            EXPECT_THAT(e.what(), ::testing::EndsWith("(in " + path + ", mesh \"m\")")) << c.file;
        }
        EXPECT_FALSE(scene().hasEntity("first")) << c.file;
        EXPECT_FALSE(scene().hasSceneNode("first")) << c.file;
        // In the "meshes_twice" case the first "m" was good and already placed, and it has to go
        // as well.
        EXPECT_FALSE(scene().hasEntity("m")) << c.file;
    }

    // Without a name the message can only point at the element by its number, counted from 1: the
    // good mesh is 1, so the nameless one is 2.
    const std::string nameless =
        writeFile("meshes_nameless.xml",
                  "<meshes>" + mesh("first", "true") + "<mesh mesh_name=\"pillar.mesh\"/></meshes>");
    EXPECT_THROW(
        {
            try
            {
                MeshManager meshes(scene(), nameless);
            }
            catch (const GameError& e)
            {
                EXPECT_EQ(std::string(e.what()), "\"mesh\" element has no \"name\" attribute (in " +
                                                     nameless + ", \"mesh\" element number 2)");
                // Thrown on so that EXPECT_THROW sees it. The inner catch is only there to compare
                // the text, and if nothing is thrown at all the macro reports that.
                throw;
            }
        },
        GameError);
    EXPECT_FALSE(scene().hasEntity("first"));
}
