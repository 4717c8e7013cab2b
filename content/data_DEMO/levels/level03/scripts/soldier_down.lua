-- A soldier of the core fell: counted on the secondary objective, and he drops plasma cells
-- or, now and then, a health pack where he lies.
incVar("soldiersDown")
setObjectiveCounter("soldiers", getObjetiveCounter("soldiers") + 1)
if getObjetiveCounter("soldiers") >= getObjectiveCounterMax("soldiers") and not isObjectiveComplete("soldiers") then
    setObjectiveComplete("soldiers")
end
if getRandomFloat(0, 1) < 0.25 then
    spawnObjectAutoName("HealthPack", "")
else
    spawnObjectAutoName("AmmoPlasma", "")
end
