-- The reactor console shuts the core down: the camera takes a last look at the reactor
-- from the platform, and the mission is over.
if not getFlag("core_down") then
    setFlag("core_down", true)
    setObjectiveComplete("reactor")
    play2DSound("gui_effect")
    setCamera(2350, 700, 500, 1700, 400, 0)
    setMissionComplete()
end
