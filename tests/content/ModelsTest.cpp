// The generated models: they load, name existing materials, keep the bones and animation
// names the game's data refers to, loop cleanly and stand where the game places them.
#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace
{

// ZELVANE_DATA_DIR has to come from the build as a string literal, so the tests read the same
// folders whatever directory they run from.
const fs::path kMeshes = fs::path(ZELVANE_DATA_DIR) / "meshes";
const fs::path kMaterials = fs::path(ZELVANE_DATA_DIR) / "materials";

// What the blueprints and weapon types may name (see docs/content.md).
struct SkeletonContract
{
    std::string skeleton;
    // May be empty, in which case only the animation names are checked.
    std::vector<std::string> bones;
    // Checked for existence only. The looping test does not read this list; it takes every
    // animation that no contract names in `once`.
    std::vector<std::string> looping;
    std::vector<std::string> once; // played once or held: no loop check
};

// Shared by the contract table and the disjoint-bones test, so a name added here is covered by
// both.
const std::vector<std::string> kPlayerLowerBody = {"animRest", "animRunForward", "animRunBackward",
                                                   "animRunLeft", "animRunRight"};
const std::vector<std::string> kPlayerUpperBody = {"animRestTop",      "animRunTop",       "animPistolRest",
                                                   "animPistolShoot",  "animShotgunRest",  "animShotgunShoot",
                                                   "animLauncherRest", "animLauncherShoot"};

std::vector<SkeletonContract> contracts()
{
    // The player's looping list is the two body lists joined, which spares the table a second copy
    // of the names.
    std::vector<std::string> playerLoops = kPlayerLowerBody;
    playerLoops.insert(playerLoops.end(), kPlayerUpperBody.begin(), kPlayerUpperBody.end());
    return {
        {"player.skeleton", {"Bip01 R Hand"}, playerLoops, {"animDie"}},
        {"soldier.skeleton",
         {},
         {"idle", "crouch", "shoot", "crouchShoot", "run", "walk"},
         {"jump", "dieBack", "deadBack", "dieFront", "deadFront"}},
        {"exoskeleton.skeleton",
         {},
         {"idle", "crouch", "shoot", "crouchShoot", "run", "walk"},
         {"jump", "dieBack", "deadBack", "dieFront", "deadFront"}},
        {"ce_absorber.skeleton", {"Ring"}, {"spin"}, {}},
        {"ce_bomb.skeleton", {"Cap"}, {"pulse"}, {}},
        {"ce_chest.skeleton", {"Lid"}, {"strain"}, {}},
        {"ce_receiver.skeleton", {"Crystal"}, {"float"}, {}},
        {"floodlight.skeleton", {"Beacon"}, {"beacon"}, {}},
        {"radar.skeleton", {"Head"}, {"sweep"}, {}},
        {"robot_base.skeleton", {"Root"}, {"rest", "walk"}, {}},
        {"robot_gun.skeleton", {}, {"rest", "shot"}, {}},
        {"robot_gun_twin.skeleton", {}, {"rest", "shot"}, {}},
        {"turret_rotor.skeleton", {"BoneTop"}, {"rest", "shot"}, {}},
        {"turret_head.skeleton", {}, {"rest", "shot"}, {}},
        {"enemy_generator.skeleton", {}, {"idle"}, {"generation"}},
        {"enemy_generator_broken.skeleton", {}, {"broken"}, {}},
    };
}

// Material names defined by the committed scripts.
std::set<std::string> scriptedMaterials()
{
    std::set<std::string> names;
    // Anchored to the line start, so a commented-out definition is not counted. The name ends at
    // white space, a colon or a brace: "material Crate : Base" gives "Crate", and so does
    // "material Crate{".
    const std::regex definition(R"(^\s*material\s+([^\s:{]+))");
    for (const auto& entry : fs::directory_iterator(kMaterials))
    {
        if (entry.path().extension() != ".material")
            continue;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line))
            if (std::regex_search(line, match, definition))
                names.insert(match[1]);
    }
    return names;
}

// The extension is given with its dot, as path::extension() returns it.
std::vector<std::string> filesWithExtension(const char* extension)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kMeshes))
        if (entry.path().extension() == extension)
            names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting makes the tests visit files, and report failures, in
    // the same order on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

// For a skeleton's animation the node of each track is a bone, so the result is the set of bones
// the animation moves.
std::set<std::string> keyedBones(const Ogre::Animation* animation)
{
    std::set<std::string> bones;
    for (const auto& track : animation->_getNodeTrackList())
        bones.insert(track.second->getAssociatedNode()->getName());
    return bones;
}

// Records the material names as the mesh files state them (a submesh forgets names of unknown materials).
struct MaterialNames : Ogre::MeshSerializerListener
{
    // Keyed by mesh name, which equals the file name because meshes are loaded by file name. Each
    // parsed submesh adds one entry, repeats included, so the list length can be compared with the
    // submesh count.
    std::map<std::string, std::vector<std::string>> byMesh;
    void processMaterialName(Ogre::Mesh* mesh, Ogre::String* name) override
    {
        byMesh[mesh->getName()].push_back(*name);
    }
    void processSkeletonName(Ogre::Mesh*, Ogre::String*) override {}
    void processMeshCompleted(Ogre::Mesh*) override {}
};

class Models : public ::testing::Test
{
protected:
    // Runs once for the whole suite and builds just enough of Ogre to parse meshes without a
    // window or render system. The tests then share the loaded resources.
    static void SetUpTestSuite()
    {
        // Created before the Root, which makes a log manager of its own if none exists. The flags
        // make this the default log, without debugger output and without a file on disk.
        logs = std::make_unique<Ogre::LogManager>();
        logs->createLog("models_test.log", true, false, true);
        // Empty names mean no plugin file, no configuration file and no log file, so nothing
        // outside the data folder is read.
        root = std::make_unique<Ogre::Root>("", "", "");
        // Keeps vertex and index buffers in system memory. Loading a mesh needs a buffer manager,
        // which a render system would normally supply.
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        // Must be in place before the first load, since the listener is called only while a mesh
        // file is parsed.
        Ogre::MeshManager::getSingleton().setListener(&materialNames);
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(kMeshes.string(), "FileSystem",
                                                                       kGroup);
        Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup(kGroup);
    }
    static void TearDownTestSuite()
    {
        // The order matters: destroying the Root frees the meshes, whose buffers still need the
        // buffer manager, and both may write to the log as they shut down.
        root.reset();
        buffers.reset();
        logs.reset();
    }

    // A mesh that is already loaded comes back from the manager without being parsed again, so
    // several tests can ask for it and the listener still records its materials once.
    static Ogre::MeshPtr mesh(const std::string& name)
    {
        return Ogre::MeshManager::getSingleton().load(name, kGroup);
    }
    static Ogre::SkeletonPtr skeleton(const std::string& name)
    {
        return Ogre::static_pointer_cast<Ogre::Skeleton>(
            Ogre::SkeletonManager::getSingleton().load(name, kGroup));
    }

    static constexpr const char* kGroup = "ModelsTest";
    static std::unique_ptr<Ogre::LogManager> logs;
    static std::unique_ptr<Ogre::Root> root;
    static std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    // Static because the mesh manager keeps a plain pointer to it for the life of the suite.
    static MaterialNames materialNames;
};

std::unique_ptr<Ogre::LogManager> Models::logs;
std::unique_ptr<Ogre::Root> Models::root;
std::unique_ptr<Ogre::DefaultHardwareBufferManager> Models::buffers;
MaterialNames Models::materialNames;

} // namespace

TEST_F(Models, EveryMeshLoadsAndNamesScriptedMaterials)
{
    std::set<std::string> materials = scriptedMaterials();
    std::vector<std::string> meshes = filesWithExtension(".mesh");
    // Without this an empty or misplaced folder would pass, as the loop would have nothing to
    // check.
    ASSERT_FALSE(meshes.empty());
    for (const std::string& name : meshes)
    {
        SCOPED_TRACE(name);
        Ogre::MeshPtr m = mesh(name);
        ASSERT_GT(m->getNumSubMeshes(), 0u);
        for (const Ogre::SubMesh* sub : m->getSubMeshes())
        {
            // Reads the submesh's own vertex data, so the meshes must not use shared geometry, for
            // which this pointer is null.
            EXPECT_GT(sub->vertexData->vertexCount, 0u);
            EXPECT_GT(sub->indexData->indexCount, 0u);
            // Triangle lists need three indices per face: 36 indices make 12 triangles, while 37
            // would leave one over.
            EXPECT_EQ(sub->indexData->indexCount % 3, 0u);
        }
        // Proves that the listener saw one name per submesh, so the loop below cannot pass on an
        // empty list.
        ASSERT_EQ(materialNames.byMesh[name].size(), m->getNumSubMeshes());
        for (const std::string& material : materialNames.byMesh[name])
            EXPECT_TRUE(materials.count(material))
                << "material \"" << material << "\" is in no .material script";
    }
}

TEST_F(Models, SkeletonsHaveTheBonesAndAnimationsTheDataNames)
{
    for (const SkeletonContract& contract : contracts())
    {
        SCOPED_TRACE(contract.skeleton);
        Ogre::SkeletonPtr s = skeleton(contract.skeleton);
        for (const std::string& bone : contract.bones)
            EXPECT_TRUE(s->hasBone(bone)) << bone;
        // Iterates over pointers to the two lists, which avoids copying them.
        for (const auto* names : {&contract.looping, &contract.once})
            for (const std::string& animation : *names)
                EXPECT_TRUE(s->hasAnimation(animation)) << animation;
    }
}

TEST_F(Models, LoopingAnimationsEndInTheirFirstPose)
{
    // The exemptions are pooled by name over all contracts: "jump", listed for the soldier, is
    // skipped in any skeleton that has it.
    std::set<std::string> once;
    for (const SkeletonContract& contract : contracts())
        once.insert(contract.once.begin(), contract.once.end());
    // Walks the files on disk rather than the contracts, so a new skeleton is checked for clean
    // looping without being listed.
    std::vector<std::string> skeletons = filesWithExtension(".skeleton");
    ASSERT_FALSE(skeletons.empty());
    for (const std::string& name : skeletons)
    {
        Ogre::SkeletonPtr s = skeleton(name);
        for (unsigned short i = 0; i < s->getNumAnimations(); ++i)
        {
            const Ogre::Animation* animation = s->getAnimation(i);
            if (once.count(animation->getName()))
                continue;
            for (const auto& entry : animation->_getNodeTrackList())
            {
                const Ogre::NodeAnimationTrack* track = entry.second;
                SCOPED_TRACE(name + " " + animation->getName() + " " + track->getAssociatedNode()->getName());
                // With a single key, first and last would be the same key and the comparison below
                // would prove nothing.
                ASSERT_GE(track->getNumKeyFrames(), 2u);
                const Ogre::TransformKeyFrame* first = track->getNodeKeyFrame(0);
                const Ogre::TransformKeyFrame* last = track->getNodeKeyFrame(track->getNumKeyFrames() - 1);
                EXPECT_FLOAT_EQ(first->getTime(), 0.0f);
                // Time 0 and the full length are the same moment of a loop. Keys must sit exactly
                // at both ends for the comparison of first and last to cover the wrap.
                EXPECT_FLOAT_EQ(last->getTime(), animation->getLength());
                // Component-wise: Quaternion::equals goes through acos and is too coarse near identity.
                const Ogre::Quaternion& a = first->getRotation();
                const Ogre::Quaternion& b = last->getRotation();
                // Stricter than comparing rotations: (1, 0, 0, 0) and (-1, 0, 0, 0) turn a bone
                // alike, yet fail here because w differs by 2.
                EXPECT_TRUE(std::fabs(a.w - b.w) < 1e-5f && std::fabs(a.x - b.x) < 1e-5f &&
                            std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f);
                EXPECT_TRUE(first->getTranslate().positionEquals(last->getTranslate(), 1e-3f));
            }
        }
    }
}

TEST_F(Models, PlayerUpperAndLowerBodyAnimationsKeyDisjointBones)
{
    Ogre::SkeletonPtr s = skeleton("player.skeleton");
    // Collects the bones of all lower-body animations together, so the check below covers every
    // pairing of an upper with a lower animation. A bone keyed by both would be moved by both when
    // they are enabled at once.
    std::set<std::string> lower;
    for (const std::string& name : kPlayerLowerBody)
    {
        std::set<std::string> bones = keyedBones(s->getAnimation(name));
        lower.insert(bones.begin(), bones.end());
    }
    for (const std::string& name : kPlayerUpperBody)
        for (const std::string& bone : keyedBones(s->getAnimation(name)))
            EXPECT_FALSE(lower.count(bone))
                << name << " keys " << bone << ", which a lower-body animation also keys";
}

TEST_F(Models, ModelsStandOnTheirOriginsAndFaceForward)
{
    enum class Origin
    {
        Feet,
        Grip,
        Centre
    };
    const struct
    {
        const char* mesh;
        Origin origin;
    } cases[] = {
        {"player.mesh", Origin::Feet},      {"soldier.mesh", Origin::Feet},
        {"exoskeleton.mesh", Origin::Feet}, {"crate.mesh", Origin::Feet},
        {"barrel.mesh", Origin::Feet},      {"pistol.mesh", Origin::Grip},
        {"shotgun.mesh", Origin::Grip},     {"launcher.mesh", Origin::Grip},
        {"bullet.mesh", Origin::Centre},    {"ce_bomb.mesh", Origin::Feet},
        {"ce_chest.mesh", Origin::Feet},    {"ce_receiver.mesh", Origin::Feet},
        {"ce_absorber.mesh", Origin::Feet}, {"door_leaf.mesh", Origin::Feet},
        {"robot_base.mesh", Origin::Feet},  {"turret_base.mesh", Origin::Feet},
        {"kamikaze.mesh", Origin::Feet},    {"enemy_generator.mesh", Origin::Feet},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mesh);
        // The reference stays valid after the temporary pointer is gone, because the mesh manager
        // keeps the mesh loaded.
        const Ogre::AxisAlignedBox& box = mesh(c.mesh)->getBounds();
        switch (c.origin)
        {
        case Origin::Feet:
            // The lowest point lies within one unit of the origin's height and the top above 50. A
            // box from -0.4 to 180 passes; the same model centred on its origin, from -90 to 90,
            // fails.
            EXPECT_NEAR(box.getMinimum().y, 0.0f, 1.0f);
            EXPECT_GT(box.getMaximum().y, 50.0f);
            break;
        case Origin::Grip: // the barrel reaches further forward than the stock reaches back
            EXPECT_TRUE(box.contains(Ogre::Vector3::ZERO));
            // Forward is +x. A box from -20 to 60 passes as 60 > 20; the same weapon turned round,
            // from -60 to 20, fails.
            EXPECT_GT(box.getMaximum().x, -box.getMinimum().x);
            break;
        case Origin::Centre:
            EXPECT_LT(box.getCenter().length(), 0.5f);
            // The longer side must lie along x, the direction of flight, not upright.
            EXPECT_GT(box.getSize().x, box.getSize().y);
            break;
        }
    }
}

TEST_F(Models, TerrainPiecesHaveCollisionMeshesOfTheSameShape)
{
    // Named outright so that losing the collision mesh of one of these is a failure; the scan
    // below finds only pieces whose collision file exists.
    std::set<std::string> pieces = {"floor_400", "ramp_400",     "step_15",     "step_40",
                                    "stairs_15", "wall_400",     "wall_corner", "doorframe_400",
                                    "pillar",    "corridor_400", "room_800"};
    // The suffix "_col.mesh" is 9 characters long: "crate_col.mesh" has 14, so the first 5,
    // "crate", name the piece. The set absorbs names already listed.
    for (const std::string& name : filesWithExtension(".mesh"))
        if (name.size() > 9 && name.compare(name.size() - 9, 9, "_col.mesh") == 0)
            pieces.insert(name.substr(0, name.size() - 9));
    for (const std::string& piece : pieces)
    {
        SCOPED_TRACE(piece);
        std::string visual = piece + ".mesh";
        std::string collision = piece + "_col.mesh";
        // Checked before loading, so that a missing file is reported as a failed assertion rather
        // than an Ogre exception.
        ASSERT_TRUE(fs::exists(kMeshes / visual));
        ASSERT_TRUE(fs::exists(kMeshes / collision));
        // Copies, not references, because `shown` is enlarged below and the mesh's own bounds must
        // stay as they are.
        Ogre::AxisAlignedBox shown = mesh(visual)->getBounds();
        Ogre::AxisAlignedBox solid = mesh(collision)->getBounds();
        // What the player walks on is what he sees: the same top and no solid part outside the picture.
        EXPECT_NEAR(solid.getMaximum().y, shown.getMaximum().y, 1.0f);
        // Allows one unit of slack on every side, and only after the tops were compared. The
        // footprint check uses the enlarged box too: a 400 by 400 picture counts as 402 by 402, so
        // the solid part must cover more than 80802.
        shown.setExtents(shown.getMinimum() - Ogre::Vector3(1.0f), shown.getMaximum() + Ogre::Vector3(1.0f));
        EXPECT_TRUE(shown.contains(solid));
        // An animated mesh's bounds reach as far as its animations might (meshgen), not its shape.
        if (!mesh(visual)->hasSkeleton())
            EXPECT_GT(solid.getSize().x * solid.getSize().z, 0.5f * shown.getSize().x * shown.getSize().z);
    }
}
