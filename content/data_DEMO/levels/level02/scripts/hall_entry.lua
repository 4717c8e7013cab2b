-- Into the generator hall: the first objective is done, the hall's marker gives way to the
-- control room's.
if not isObjectiveComplete("hall") then
    setObjectiveComplete("hall")
    showMapPoint("hall", false)
    showMapPoint("control", true)
    showGUIMessage("Level02_Generator", "TarvekIngame", "ObjectiveSymbol", 7)
end
