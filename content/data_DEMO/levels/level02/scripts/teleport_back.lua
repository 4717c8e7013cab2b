-- The first trip from the teleporter room back to the yard: the pads work both ways.
if not getFlag("teleport_told") then
    setFlag("teleport_told", true)
    showGUIMessage("Level02_TeleportBack", "TarvekIngame", "NextSymbol", 5)
end
