-- The control desk shuts the plant down once: the hall's generator stops building machines,
-- the radar makes its last sweep, the control room locks itself, the objective is done and the
-- exit pad on the deck wakes.
if not getFlag("plant_down") then
    setFlag("plant_down", true)
    setActiveEnemyGenerator("generator_hall", false)
    playStructureAnimation("radar_control", "sweep", false)
    closeDoor("door_control")
    setObjectiveComplete("control")
    enableTrigger("exit", true)
    showMapPoint("control", false)
    showMapPoint("exit", true)
    play2DSound("gui_effect")
    showGUIMessage("Level02_PlantDown", "TarvekIngame", "ObjectiveSymbol", 6)
end
