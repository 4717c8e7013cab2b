-- Through the arena into the reactor room: the arena is done with (its generator stops), the
-- console shows, and the demo exit's door south of the reactor opens.
if not isObjectiveComplete("arena") then
    setObjectiveComplete("arena")
    setActiveEnemyGenerator("generator_arena", false)
    showMapPoint("arena", false)
    showMapPoint("reactor", true)
    openDoor("door_demo")
    showGUIMessage("Level03_Reactor", "TarvekIngame", "NextSymbol", 7)
end
