-- The reactor console shuts the core down: the music stops, the radar on the platform goes
-- with the core, the camera takes a last look at the reactor, then the final comic closes
-- the campaign (the mission ends with it).
if not getFlag("core_down") then
    setFlag("core_down", true)
    setObjectiveComplete("reactor")
    stopMusic()
    play2DSound("gui_effect")
    removeStructure("radar_platform")
    setCamera(2350, 700, 500, 1700, 400, 0)
    showFinalComic("Comic04", 2)
end
