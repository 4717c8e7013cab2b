-- The first time through the hangar's doorway a practice target stands up in the corridor.
if not getFlag("corridor_target_up") then
    setFlag("corridor_target_up", true)
    spawnObject("corridor_target", "PracticeTarget", "")
    runScript("signal.lua")
end
