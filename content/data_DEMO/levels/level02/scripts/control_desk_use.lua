-- The control desk shuts the plant down once: the objective is done and the exit pad wakes.
if not getFlag("plant_down") then
    setFlag("plant_down", true)
    setObjectiveComplete("control")
    enableTrigger("exit", true)
    showMapPoint("control", false)
    showMapPoint("exit", true)
    play2DSound("gui_effect")
    showGUIMessage("Level02_PlantDown", "TarvekIngame", "ObjectiveSymbol", 6)
end
