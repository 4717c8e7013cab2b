-- Through the arena into the reactor room: the arena is done with, the console shows.
if not isObjectiveComplete("arena") then
    setObjectiveComplete("arena")
    showMapPoint("arena", false)
    showMapPoint("reactor", true)
    showGUIMessage("Level03_Reactor", "TarvekIngame", "ObjectiveSymbol", 7)
end
