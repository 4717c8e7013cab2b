/*
 * Gathers a frame's drawing figures by summing the statistics of the active render targets and by
 * bracketing the window's viewport update with an occlusion query. The listener callbacks begin
 * and end the query at `current`, and addTo, called once after the frame, reads the other query
 * and swaps the two. Without occlusion queries no listener is registered and the pixel figure is
 * left alone.
 */
#include "app/RenderCounts.h"

#include "core/FrameStats.h"

#include <OgreHardwareOcclusionQuery.h>
#include <OgreRenderSystem.h>
#include <OgreRenderSystemCapabilities.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>

namespace Tarvek
{

RenderCounts::RenderCounts(Ogre::RenderSystem& renderSystem, Ogre::RenderWindow& window,
                           Ogre::SceneManager& scene)
    : renderSystem(renderSystem), window(window), scene(scene)
{
    const Ogre::RenderSystemCapabilities* caps = renderSystem.getCapabilities();
    if (caps && caps->hasCapability(Ogre::RSC_HWOCCLUSION))
    {
        for (Ogre::HardwareOcclusionQuery*& query : queries)
            query = renderSystem.createHardwareOcclusionQuery();
        window.addListener(this);
    }
}

RenderCounts::~RenderCounts()
{
    // A null first query means the constructor neither made queries nor registered the listener,
    // so there is nothing to undo.
    if (!queries[0])
        return;
    window.removeListener(this);
    for (Ogre::HardwareOcclusionQuery* query : queries)
        renderSystem.destroyHardwareOcclusionQuery(query);
}

void RenderCounts::preViewportUpdate(const Ogre::RenderTargetViewportEvent&)
{
    // A window with a second viewport would nest the queries; the game has one.
    if (counting)
        return;
    queries[current]->beginOcclusionQuery();
    counting = true;
}

void RenderCounts::postViewportUpdate(const Ogre::RenderTargetViewportEvent&)
{
    // Ends only a query that preViewportUpdate began; `ended` then tells addTo that a result can
    // be asked for.
    if (!counting)
        return;
    queries[current]->endOcclusionQuery();
    ended[current] = true;
    counting = false;
}

void RenderCounts::addTo(FrameStats& stats)
{
    // Each target's figures are those of its last update: the shadow maps are updated while
    // the camera's scene renders, once a frame.
    unsigned long batches = 0, triangles = 0;
    Ogre::RenderSystem::RenderTargetIterator targets = renderSystem.getRenderTargetIterator();
    while (targets.hasMoreElements())
    {
        const Ogre::RenderTarget* target = targets.getNext();
        if (!target->isActive())
            continue;
        const Ogre::RenderTarget::FrameStats& figures = target->getStatistics();
        batches += static_cast<unsigned long>(figures.batchCount);
        triangles += static_cast<unsigned long>(figures.triangleCount);
    }
    stats.batches = batches;
    stats.triangles = triangles;
    stats.lights = static_cast<unsigned long>(scene._getLightsAffectingFrustum().size());

    if (!queries[0])
        return;
    // Frame 1 counts in query 0 and finds ended[1] false, so it leaves stats.pixels as it was;
    // frame 2 counts in query 1 and reads frame 1's result from query 0.
    const int previous = 1 - current;
    if (ended[previous])
    {
        unsigned int fragments = 0;
        if (queries[previous]->pullOcclusionQuery(&fragments))
            stats.pixels = fragments;
        ended[previous] = false;
    }
    current = previous;
}

} // namespace Tarvek
