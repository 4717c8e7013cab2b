-- The first time through the hangar's doorway a practice target stands up in the corridor,
-- aside from the way through (spawned where the trigger stands, it closed the doorway).
if not getFlag("corridor_target_up") then
    setFlag("corridor_target_up", true)
    spawnObjectXML("corridor_target.xml", false)
    runScript("signal.lua")
end
