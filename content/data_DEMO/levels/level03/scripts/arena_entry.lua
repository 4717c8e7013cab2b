-- On the arena's balcony: the fight below.
if not getFlag("arena_shown") then
    setFlag("arena_shown", true)
    showGUIMessage("Level03_Arena", "TarvekIngame", "ObjectiveSymbol", 7)
end
