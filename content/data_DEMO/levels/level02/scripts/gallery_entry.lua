-- The turret gallery: the ledges are out of reach, the cover on the floor is not.
if not getFlag("gallery_warned") then
    flipFlag("gallery_warned")
    showGUIMessage("Level02_Turrets", "TarvekIngame", "NextSymbol", 7)
end
