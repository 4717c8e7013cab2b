-- On the arena's balcony: the fight below, and the power for it: the destruction wave.
if not getFlag("arena_shown") then
    setFlag("arena_shown", true)
    getDestructionPower()
    showGUIMessage("Level03_Arena", "TarvekIngame", "NextSymbol", 7)
end
