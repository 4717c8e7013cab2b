-- Into the generator hall: the first objective is done, the hall's marker gives way to the
-- control room's, and the comic of the plant teaches the heal power.
if not isObjectiveComplete("hall") then
    hideGUIMessage()
    setObjectiveComplete("hall")
    showMapPoint("hall", false)
    showMapPoint("control", true)
    getHealPower()
    showComic("Comic02")
    showGUIMessage("Level02_Generator", "TarvekIngame", "NextSymbol", 7)
end
