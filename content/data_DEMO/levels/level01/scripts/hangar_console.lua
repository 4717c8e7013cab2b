-- The hangar console: each use calls two practice targets onto the hangar floor, up to six;
-- the first use also hands out the hangar's key card, which opens the control room's door.
local placed = getVar("consoleTargets")
if placed < 6 then
    local x = -700 + placed * 40
    spawnObjectAutoNamePos("PracticeTarget", "", x .. " 0 -150")
    spawnObjectAutoNamePos("PracticeTarget", "", x .. " 0 150")
    setVar("consoleTargets", placed + 2)
    setObjectiveCounter("console", placed + 2)
    if placed + 2 >= 6 then
        setObjectiveComplete("console")
        -- The console is done with; the way out shows on the map and its pad wakes.
        showMapPoint("console", false)
        showMapPoint("exit", true)
        enableTrigger("exit", true)
        showGUIMessage("Level01_Exit", "TarvekIngame", "NextSymbol", 10)
    end
end
if not getFlag("card_B") then
    setFlag("card_B", true)
    -- The hangar's key card opens the control room.
    openDoor("door_control")
end
runScript("signal.lua")
