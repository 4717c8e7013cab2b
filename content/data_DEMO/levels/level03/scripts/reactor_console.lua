-- At the reactor console: what it does, until the core is down.
if not getFlag("core_down") then
    showGUIMessage("Level03_Console", "TarvekIngame", "NextSymbol", 5)
end
