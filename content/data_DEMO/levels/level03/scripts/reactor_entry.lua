-- Through the arena into the reactor room: the arena is done with, the console shows, and
-- the demo exit's door south of the reactor opens.
if not isObjectiveComplete("arena") then
    setObjectiveComplete("arena")
    showMapPoint("arena", false)
    showMapPoint("reactor", true)
    openDoor("door_demo")
    showGUIMessage("Level03_Reactor", "TarvekIngame", "ObjectiveSymbol", 7)
end
