// gallery: renders every mesh of data_DEMO/meshes (and each skeletal animation at a few times)
// to PNG, so the content can be looked at without running the game.
// Usage (from build/game, with a DISPLAY): zelvane_gallery <output folder>
#include "GalleryWindow.h"

#include <Ogre.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace
{

const int kFrameSize = 480;
// Fractions of an animation's length, not seconds. The final pose, at 1.0, is not among them.
const float kFrameTimes[] = {0.0f, 0.25f, 0.5f, 0.75f};

// Makes a name usable as a single file name: a slash left in would be taken as a folder.
std::string safeName(std::string name)
{
    std::replace(name.begin(), name.end(), ' ', '_');
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// What the helpers share while rendering. Ogre owns the objects, so nothing here deletes them;
// main must fill in every pointer before the first renderMesh call.
struct Stage
{
    Ogre::SceneManager* scene = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* cameraNode = nullptr;
    Ogre::RenderWindow* window = nullptr;
    Ogre::Entity* ground = nullptr;
};

// Looks at the box from the front right and a little above (models face +X, right is +Z).
void frame(Stage& stage, const Ogre::Vector3& centre, float radius)
{
    // Normalised so that the distance below is the true distance from camera to centre.
    Ogre::Vector3 direction = Ogre::Vector3(1.0f, 0.55f, 0.85f).normalisedCopy();
    // 22 degrees is half the 44-degree vertical field of view set in main, and the two must change
    // together. A radius of 100 gives about 248, and the 5% margin makes it about 260.
    float distance = radius / std::tan(Ogre::Degree(22.0f).valueRadians()) * 1.05f;
    stage.cameraNode->setPosition(centre + direction * distance);
    stage.cameraNode->lookAt(centre, Ogre::Node::TS_WORLD);
    // The clip planes follow the distance, so small and large meshes alike stay between them: at
    // 260 they lie at 2.6 and 2600.
    stage.camera->setNearClipDistance(std::max(0.1f, distance * 0.01f));
    stage.camera->setFarClipDistance(distance * 10.0f);
}

void shoot(Stage& stage, const fs::path& file)
{
    // The file is taken from the window's contents, so a frame has to be drawn first or the
    // picture would show the previous pose or mesh.
    Ogre::Root::getSingleton().renderOneFrame();
    stage.window->writeContentsToFile(file.string());
}

// Puts one mesh on the stage, shoots it as it stands and then, if it has a skeleton, in each of
// its animations, and takes it off again. The name must end in ".mesh".
void renderMesh(Stage& stage, const std::string& meshName, const fs::path& output)
{
    Ogre::Entity* entity = stage.scene->createEntity(meshName);
    Ogre::SceneNode* node = stage.scene->getRootSceneNode()->createChildSceneNode();
    node->attachObject(entity);
    const Ogre::AxisAlignedBox& box = entity->getMesh()->getBounds();
    // Drops the five characters of ".mesh", so "old crate.mesh" gives "old_crate".
    std::string base = safeName(meshName.substr(0, meshName.size() - 5));
    bool skinned = entity->hasSkeleton();
    // The ground is shared by all meshes, so its visibility is set anew for each one: shown under
    // skinned meshes, hidden for the rest.
    stage.ground->setVisible(skinned);
    if (skinned)
    {
        // Skinned meshes are framed by height alone, on the vertical axis through the origin: a
        // height of 180 gives a centre at 90 and a radius of about 112. This assumes that they
        // stand on y = 0.
        float height = box.getMaximum().y;
        frame(stage, Ogre::Vector3(0, height * 0.5f, 0), height * 0.62f);
    }
    else
        frame(stage, box.getCenter(), std::max(box.getHalfSize().length(), 1.0f));
    // Taken before any animation state is enabled here, so a skinned mesh is shown without them.
    shoot(stage, output / (base + ".png"));
    if (skinned)
    {
        Ogre::AnimationStateSet* states = entity->getAllAnimationStates();
        for (const auto& entry : states->getAnimationStates())
        {
            Ogre::AnimationState* state = entry.second;
            state->setEnabled(true);
            state->setLoop(false);
            for (size_t i = 0; i < sizeof(kFrameTimes) / sizeof(kFrameTimes[0]); ++i)
            {
                // A 2-second animation is shot at 0, 0.5, 1.0 and 1.5 s, and the files end in __0
                // to __3.
                state->setTimePosition(state->getLength() * kFrameTimes[i]);
                shoot(stage,
                      output / (base + "__" + safeName(entry.first) + "__" + std::to_string(i) + ".png"));
            }
            // Without this the pose would stay enabled and blend into the next animation's
            // pictures.
            state->setEnabled(false);
        }
    }
    // Clears the stage, or this mesh would still stand in the pictures of the next one.
    node->detachAllObjects();
    stage.scene->destroySceneNode(node);
    stage.scene->destroyEntity(entity);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: zelvane_gallery <output folder>\n";
        return 2;
    }
    fs::path output(argv[1]);
    try
    {
        fs::create_directories(output);
        // Created before Root, which then uses this log manager instead of making its own, and
        // destroyed after it.
        Ogre::LogManager logs;
        logs.createLog("gallery.log", true, false, false);
        Ogre::Root root("plugins.cfg", "", "");
        Stage stage;
        stage.window = ToolCommon::openGalleryWindow(root, "zelvane gallery", kFrameSize, kFrameSize);
        ToolCommon::addDataFolders({"materials", "textures", "meshes"});

        stage.scene = root.createSceneManager();
        stage.scene->setAmbientLight(Ogre::ColourValue(0.55f, 0.57f, 0.62f));
        stage.camera = stage.scene->createCamera("GalleryCamera");
        stage.camera->setFOVy(Ogre::Degree(44.0f));
        stage.cameraNode = stage.scene->getRootSceneNode()->createChildSceneNode();
        stage.cameraNode->attachObject(stage.camera);
        Ogre::Viewport* viewport = stage.window->addViewport(stage.camera);
        viewport->setBackgroundColour(Ogre::ColourValue(0.16f, 0.18f, 0.22f));

        Ogre::Light* key = stage.scene->createLight("GalleryKey");
        key->setType(Ogre::Light::LT_DIRECTIONAL);
        key->setDiffuseColour(1.0f, 0.97f, 0.92f);
        key->setSpecularColour(0.8f, 0.8f, 0.8f);
        Ogre::SceneNode* keyNode = stage.scene->getRootSceneNode()->createChildSceneNode();
        keyNode->attachObject(key);
        keyNode->setDirection(Ogre::Vector3(-0.9f, -1.0f, -0.45f).normalisedCopy(), Ogre::Node::TS_WORLD);
        // Shines from behind the mesh towards the camera side, so it picks out edges; with black
        // specular it adds no highlights.
        Ogre::Light* rim = stage.scene->createLight("GalleryRim");
        rim->setType(Ogre::Light::LT_DIRECTIONAL);
        rim->setDiffuseColour(0.3f, 0.4f, 0.55f);
        rim->setSpecularColour(0.0f, 0.0f, 0.0f);
        Ogre::SceneNode* rimNode = stage.scene->getRootSceneNode()->createChildSceneNode();
        rimNode->attachObject(rim);
        rimNode->setDirection(Ogre::Vector3(0.5f, -0.2f, 0.8f).normalisedCopy(), Ogre::Node::TS_WORLD);

        Ogre::Plane plane(Ogre::Vector3::UNIT_Y, 0.0f);
        Ogre::MeshManager::getSingleton().createPlane("GalleryGround", "General", plane, 400, 400, 1, 1, true,
                                                      1, 2, 2, Ogre::Vector3::UNIT_Z);
        stage.ground = stage.scene->createEntity("GalleryGround");
        stage.ground->setMaterialName("World/FloorTiles");
        stage.scene->getRootSceneNode()->createChildSceneNode()->attachObject(stage.ground);

        std::vector<std::string> meshes;
        // The path is relative, so the tool has to be started from the folder that holds
        // data_DEMO.
        for (const auto& entry : fs::directory_iterator("./data_DEMO/meshes"))
        {
            std::string name = entry.path().filename().string();
            // The suffix is nine characters long; the size test comes first so that the
            // subtraction cannot wrap around on shorter names. "crate_col.mesh" is left out,
            // "crate.mesh" is kept.
            bool collision = name.size() > 9 && name.compare(name.size() - 9, 9, "_col.mesh") == 0;
            if (entry.path().extension() == ".mesh" && !collision)
                meshes.push_back(name);
        }
        // Directory iteration has no defined order; sorting makes runs go through the meshes
        // alike.
        std::sort(meshes.begin(), meshes.end());
        for (const std::string& mesh : meshes)
            renderMesh(stage, mesh, output);
        std::cout << "gallery: " << meshes.size() << " meshes rendered into " << output.string() << "\n";
    }
    catch (const std::exception& e)
    {
        std::cerr << "gallery: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
