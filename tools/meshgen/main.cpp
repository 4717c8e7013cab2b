// meshgen: builds every "*.model" description of a folder into .mesh (and .skeleton) files.
// Usage: zelvane_meshgen <models folder> <output folder>
#include "ModelFile.h"
#include "Shapes.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMeshSerializer.h>
#include <OgreSkeletonSerializer.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

namespace fs = std::filesystem;
using namespace MeshGen;

namespace
{

// Each ".model" description is read into a Model and turned into files by Ogre's serializers,
// without opening a window. main hands one model at a time to writeModel, which builds and exports
// the skeleton first, then sends the parts through collect and writeMesh, once for the visual mesh
// and again for a collision mesh if the model wants one. A bone is known by its index in
// model.bones: collect stores that index per vertex and buildSkeleton uses it as the bone handle,
// so the two must number bones alike. Errors travel up to main as exceptions and end the run.
const char* kGroup = Ogre::RGN_DEFAULT;
const char* kCollisionMaterial = "World/Collision";

struct Batch
{
    std::string material;
    Geometry geometry;
    std::vector<unsigned short> vertexBones; // bone handle per vertex
};

// Groups the parts that go into one output by material, in the order the materials first appear.
std::vector<Batch> collect(const Model& model, bool collision)
{
    std::vector<Batch> batches;
    std::map<std::string, unsigned short> handles;
    for (size_t i = 0; i < model.bones.size(); ++i)
        handles[model.bones[i].name] = static_cast<unsigned short>(i);
    for (const Part& part : model.parts)
    {
        // A part marked neither Visual nor Collision passes this test both ways, so it lands in
        // both meshes.
        if (part.use == (collision ? PartUse::Visual : PartUse::Collision))
            continue;
        // With one material name for every collision part, the collision mesh comes out as a
        // single batch.
        std::string material = collision ? kCollisionMaterial : part.material;
        auto found = std::find_if(batches.begin(), batches.end(),
                                  [&](const Batch& b) { return b.material == material; });
        if (found == batches.end())
        {
            batches.push_back(Batch{material, {}, {}});
            // push_back may move the batches in memory and invalidate found, so it is taken afresh
            // from the end.
            found = batches.end() - 1;
        }
        Geometry g = buildPart(part);
        // The part's indices count from its own first vertex, so they are shifted by what the
        // batch already holds: after 24 vertices, index 0 becomes 24. base must be read before the
        // insert below.
        uint32_t base = uint32_t(found->geometry.vertices.size());
        found->geometry.vertices.insert(found->geometry.vertices.end(), g.vertices.begin(), g.vertices.end());
        for (uint32_t index : g.indices)
            found->geometry.indices.push_back(base + index);
        // A model without bones uses handle 0, which is never written out. In a model with bones,
        // at() throws if the part names an unknown bone, rather than binding it to the wrong one.
        unsigned short handle = model.bones.empty() ? 0 : handles.at(part.bone);
        // One handle per added vertex keeps vertexBones parallel to geometry.vertices; fillSubMesh
        // indexes both with the same i.
        found->vertexBones.insert(found->vertexBones.end(), g.vertices.size(), handle);
    }
    return batches;
}

void fillSubMesh(Ogre::SubMesh* sub, const Batch& batch, bool skinned)
{
    // A submesh keeps only the name of a material that exists, so make a stand-in here;
    // the real one comes from the .material scripts when the game loads the mesh.
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (!materials.resourceExists(batch.material, kGroup))
        materials.create(batch.material, kGroup);
    sub->setMaterialName(batch.material, kGroup);
    sub->useSharedVertices = false;
    sub->vertexData = new Ogre::VertexData();
    Ogre::VertexDeclaration* decl = sub->vertexData->vertexDeclaration;
    // offset grows by each element's size, 12 + 12 + 8, so it ends as the 32-byte vertex size. The
    // eight floats pushed per vertex below must keep this same order and count.
    size_t offset = 0;
    offset += decl->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
    offset += decl->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
    offset += decl->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0).getSize();

    const std::vector<Vertex>& vertices = batch.geometry.vertices;
    std::vector<float> data;
    data.reserve(vertices.size() * 8);
    for (const Vertex& v : vertices)
        data.insert(data.end(), {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z,
                                 v.uv.x, v.uv.y});
    Ogre::HardwareVertexBufferSharedPtr vbuf = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        offset, vertices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    vbuf->writeData(0, data.size() * sizeof(float), data.data());
    sub->vertexData->vertexBufferBinding->setBinding(0, vbuf);
    sub->vertexData->vertexCount = vertices.size();

    const std::vector<uint32_t>& indices = batch.geometry.indices;
    // 65535 vertices have 65534 as their highest index, which still fits 16 bits; from 65536
    // vertices on, 32-bit indices are used.
    bool wide = vertices.size() > 65535;
    Ogre::HardwareIndexBufferSharedPtr ibuf = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        wide ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT, indices.size(),
        Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    if (wide)
        ibuf->writeData(0, indices.size() * 4, indices.data());
    else
    {
        // The indices are stored as 32-bit values, so they are copied into 16-bit ones first; the
        // raw bytes would not match the buffer's type.
        std::vector<uint16_t> narrow(indices.begin(), indices.end());
        ibuf->writeData(0, narrow.size() * 2, narrow.data());
    }
    sub->indexData->indexBuffer = ibuf;
    sub->indexData->indexCount = indices.size();
    sub->indexData->indexStart = 0;

    // Each vertex follows exactly one bone at full weight, so parts move rigidly and do not bend
    // at the joints.
    if (skinned)
        for (size_t i = 0; i < vertices.size(); ++i)
        {
            Ogre::VertexBoneAssignment assignment;
            assignment.vertexIndex = static_cast<unsigned int>(i);
            assignment.boneIndex = batch.vertexBones[i];
            assignment.weight = 1.0f;
            sub->addBoneAssignment(assignment);
        }
}

// The pose one track gives its bone at time t (keys, then the constant pose, then the waves).
void evaluate(const Track& track, const Animation& animation, float t, Ogre::Quaternion& rotation,
              Ogre::Vector3& move)
{
    rotation = Ogre::Quaternion::IDENTITY;
    move = Ogre::Vector3::ZERO;
    if (!track.keys.empty())
    {
        const std::vector<Key>& keys = track.keys;
        // Outside the range of its keys a track holds the nearest key's pose instead of
        // extrapolating.
        if (t <= keys.front().time)
            rotation = keys.front().rotation, move = keys.front().move;
        else if (t >= keys.back().time)
            rotation = keys.back().rotation, move = keys.back().move;
        else
        {
            // t lies strictly between the first and last key times here, so the search can start
            // at 1 and must stop at or before the last key. It also leaves a.time < t <= b.time,
            // so the division below is never by zero. With keys at 0.2 and 0.6, t = 0.3 gives f =
            // 0.25.
            size_t next = 1;
            while (keys[next].time < t)
                ++next;
            const Key& a = keys[next - 1];
            const Key& b = keys[next];
            float f = (t - a.time) / (b.time - a.time);
            // The last argument makes Slerp take the shorter way round when the two quaternions
            // have opposite signs.
            rotation = Ogre::Quaternion::Slerp(f, a.rotation, b.rotation, true);
            move = a.move + (b.move - a.move) * f;
        }
    }
    // Multiplying on the right applies the pose inside the frame the keys have already turned. The
    // waves below multiply on the right too, so their order in the track matters for rotations,
    // while moves simply add up.
    rotation = rotation * track.poseRotation;
    move += track.poseMove;
    for (const Wave& wave : track.waves)
    {
        // harmonic is the number of cycles over the animation's length. With harmonic 2, length 1
        // and phase 90, t = 0.25 gives 180 + 90 = 270 degrees, so the value is bias - amplitude.
        // The length must not be zero.
        float angle = Ogre::Math::TWO_PI * float(wave.harmonic) * t / animation.length +
                      Ogre::Math::DegreesToRadians(wave.phaseDegrees);
        float value = wave.bias + wave.amplitude * std::sin(angle);
        // The same value is an angle in degrees for a rotating wave and a distance along the axis
        // for a moving one.
        if (wave.rotate)
            rotation = rotation * Ogre::Quaternion(Ogre::Degree(value), wave.axis);
        else
            move += wave.axis * value;
    }
}

std::vector<float> keyTimes(const Track& track, const Animation& animation)
{
    // Both ends are always present, so even a track without keys or waves gets its constant pose
    // written.
    std::vector<float> times{0.0f, animation.length};
    for (const Key& key : track.keys)
        times.push_back(key.time);
    // Playback interpolates between key frames, which would flatten a sine, so waves add evenly
    // spaced samples. Length 2 with 4 samples adds 0.5, 1 and 1.5; the ends are in the list
    // already.
    if (!track.waves.empty())
        for (int i = 1; i < animation.samples; ++i)
            times.push_back(animation.length * float(i) / float(animation.samples));
    std::sort(times.begin(), times.end());
    std::vector<float> merged;
    // Times closer than 1e-4 to the last one kept are dropped, so a key that falls on a sample
    // does not yield two key frames.
    for (float t : times)
        if (merged.empty() || t - merged.back() > 1e-4f)
            merged.push_back(t);
    // The end itself may have been dropped as too close to a key: with length 1 and a key at
    // 0.99995, only the key is kept. Writing the exact length back matters because buildSkeleton
    // compares against it with ==.
    merged.back() = animation.length;
    return merged;
}

Ogre::SkeletonPtr buildSkeleton(const Model& model)
{
    Ogre::SkeletonPtr skeleton =
        Ogre::SkeletonManager::getSingleton().create(model.name + ".skeleton", kGroup, true);
    std::map<std::string, Ogre::Bone*> bones;
    std::map<std::string, Ogre::Vector3> positions;
    for (size_t i = 0; i < model.bones.size(); ++i)
    {
        const Bone& b = model.bones[i];
        Ogre::Bone* bone = skeleton->createBone(b.name, static_cast<unsigned short>(i));
        // Bone positions are given in model space, but Ogre wants them relative to the parent: a
        // child at height 130 under a parent at 100 gets 30. The parent must come earlier in
        // model.bones, as its pointer and position are looked up here.
        Ogre::Vector3 relative = b.position - (b.parent.empty() ? Ogre::Vector3::ZERO : positions[b.parent]);
        if (!b.parent.empty())
            bones[b.parent]->addChild(bone);
        bone->setPosition(relative);
        bones[b.name] = bone;
        positions[b.name] = b.position;
    }
    // Ogre applies animation key frames as offsets from the binding pose, so the pose is fixed
    // once all bones are in place.
    skeleton->setBindingPose();
    for (const Animation& a : model.animations)
    {
        Ogre::Animation* animation = skeleton->createAnimation(a.name, a.length);
        for (const Track& track : a.tracks)
        {
            Ogre::Bone* bone = bones[track.bone];
            Ogre::NodeAnimationTrack* nodeTrack = animation->createNodeTrack(bone->getHandle(), bone);
            Ogre::Quaternion firstRotation;
            Ogre::Vector3 firstMove;
            std::vector<float> times = keyTimes(track, a);
            for (float t : times)
            {
                Ogre::Quaternion rotation;
                Ogre::Vector3 move;
                evaluate(track, a, t, rotation, move);
                // keyTimes returns ascending times, so the pose at 0 is stored before the looping
                // end needs it.
                if (t == 0.0f)
                    firstRotation = rotation, firstMove = move;
                if (a.loop && t == a.length) // exactly the first pose: no pop at the loop point
                    rotation = firstRotation, move = firstMove;
                Ogre::TransformKeyFrame* key = nodeTrack->createNodeKeyFrame(t);
                key->setRotation(rotation);
                key->setTranslate(move);
            }
        }
    }
    return skeleton;
}

void writeMesh(const Model& model, const std::vector<Batch>& batches, const std::string& name,
               const Ogre::SkeletonPtr& skeleton, const fs::path& folder)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, kGroup);
    Ogre::AxisAlignedBox box;
    for (const Batch& batch : batches)
    {
        fillSubMesh(mesh->createSubMesh(), batch, bool(skeleton));
        for (const Vertex& v : batch.geometry.vertices)
            box.merge(v.position);
    }
    if (skeleton)
    {
        // Animations may lay the body down in any direction: bound all of them.
        float reach = std::max(box.getMaximum().y - box.getMinimum().y, box.getMaximum().x);
        // The box is widened to reach on both sides in x and z, while its height range stays. A
        // body from y = 0 to 180 with x up to 40 gets reach 180, so x and z span -180 to 180.
        box.merge(Ogre::Vector3(-reach, box.getMinimum().y, -reach));
        box.merge(Ogre::Vector3(reach, box.getMaximum().y, reach));
        Ogre::SkeletonPtr linked = skeleton;
        // The link is stored in the mesh file as the skeleton's name, which is also the file name
        // writeModel exports it under.
        mesh->_notifySkeleton(linked);
    }
    mesh->_setBounds(box, false);
    mesh->_setBoundingSphereRadius(std::max(box.getMaximum().length(), box.getMinimum().length()));
    Ogre::MeshSerializer().exportMesh(mesh.get(), (folder / name).string());
    // Once exported, the mesh is taken out of the manager so that finished models do not pile up
    // during the run.
    Ogre::MeshManager::getSingleton().remove(mesh);
}

void writeModel(const Model& model, const fs::path& folder)
{
    // Stays null for a model without bones, and writeMesh then writes no bone assignments and no
    // skeleton link.
    Ogre::SkeletonPtr skeleton;
    if (!model.bones.empty())
    {
        skeleton = buildSkeleton(model);
        Ogre::SkeletonSerializer().exportSkeleton(skeleton.get(),
                                                  (folder / (model.name + ".skeleton")).string());
    }
    writeMesh(model, collect(model, false), model.name + ".mesh", skeleton, folder);
    // The collision mesh gets no skeleton even if the model has one, so its vertices stay where
    // the parts put them.
    if (model.collision)
        writeMesh(model, collect(model, true), model.name + "_col.mesh", Ogre::SkeletonPtr(), folder);
    if (skeleton)
        Ogre::SkeletonManager::getSingleton().remove(skeleton);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: zelvane_meshgen <models folder> <output folder>\n";
        return 2;
    }
    fs::path source(argv[1]);
    fs::path output(argv[2]);
    try
    {
        // The log manager comes before Root, which would otherwise create its own. The last
        // createLog argument suppresses the file, so no meshgen.log is written.
        Ogre::LogManager logs;
        logs.createLog("meshgen.log", true, false, true);
        auto root = std::make_unique<Ogre::Root>("", "", "");
        // This manager keeps buffers in system memory, so meshes can be filled and exported
        // without a render system.
        auto buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();

        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(source))
            if (entry.path().extension() == ".model")
                files.push_back(entry.path());
        // Directory order is unspecified; sorting makes the build order, and the file named in a
        // duplicate error, the same on every run.
        std::sort(files.begin(), files.end());
        if (files.empty())
            throw std::runtime_error(source.string() + ": no .model files");
        fs::create_directories(output);
        std::map<std::string, std::string> seen;
        for (const fs::path& file : files)
        {
            Model model = readModel(file.string());
            // Output names come from the model's name, not the file's, so two files with one name
            // would overwrite each other's meshes. emplace leaves the existing entry alone, so
            // seen still holds the first file for the message.
            if (!seen.emplace(model.name, file.string()).second)
                throw std::runtime_error(file.string() + ": model \"" + model.name + "\" is also made by " +
                                         seen[model.name]);
            writeModel(model, output);
        }
        // Left to the end of the scope, buffers would be destroyed first, as it was declared
        // later.
        root.reset(); // before the buffer manager its meshes used
        std::cout << "meshgen: " << files.size() << " models written to " << output.string() << "\n";
    }
    catch (const std::exception& e)
    {
        std::cerr << "meshgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
