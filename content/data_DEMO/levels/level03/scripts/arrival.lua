-- The first steps in the approach: what the mission is about.
if not getFlag("arrival_shown") then
    setFlag("arrival_shown", true)
    showGUIMessage("Level03_Arrival", "TarvekIngame", "ObjectiveSymbol", 8)
end
