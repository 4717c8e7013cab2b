-- The first steps in the yard: what the mission is about.
if not getFlag("arrival_shown") then
    setFlag("arrival_shown", true)
    showGUIMessage("Level02_Arrival", "TarvekIngame", "NextSymbol", 8)
end
