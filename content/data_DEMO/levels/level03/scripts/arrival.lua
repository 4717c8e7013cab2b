-- The first steps in the approach: what the mission is about.
if not getFlag("arrival_shown") then
    setFlag("arrival_shown", true)
    showGUIMessage("Level03_Arrival", "TarvekIngame", "NextSymbol", 8)
end
