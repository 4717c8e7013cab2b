-- At the control desk: how to shut the plant down, until it is done.
if not getFlag("plant_down") then
    showGUIMessage("Level02_Desk", "TarvekIngame", "NextSymbol", 5)
end
