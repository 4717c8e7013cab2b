-- The player starts at the hangar console: the first time, how to move and fire; later, how
-- to use the console.
if not getFlag("welcome_shown") then
    setFlag("welcome_shown", true)
    showGUIMessage("Tutorial_Move", "TarvekLook", "MouseTarget", 10)
else
    showGUIMessage("Tutorial_Console", "TarvekIngame", "CardRed", 6)
end
