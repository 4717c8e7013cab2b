-- The hall console: each use calls two targets onto the floor, up to six; the first use
-- also hands out the hall's key card.
if getVar("hallTargets") < 6 then
    spawnObjectAutoNamePos("PracticeTarget", "", "" .. (1100 + getVar("hallTargets") * 60) .. " 0 -150")
    spawnObjectAutoNamePos("PracticeTarget", "", "" .. (1100 + getVar("hallTargets") * 60) .. " 0 150")
    setVar("hallTargets", getVar("hallTargets") + 2)
end
if not getFlag("card_B") then
    setFlag("card_B", true)
end
runScript("signal.lua")
