-- Runs on every load of the plant: fresh start, restart, quick load and saved game (a saved
-- game then restores the variables and flags it holds). Messages belong in trigger scripts.
createVar("numSecrets")
createVar("totalSecrets")
setVar("totalSecrets", 1)
createFlag("arrival_shown")
createFlag("gallery_warned")
createFlag("plant_down")
createFlag("teleport_told")
createFlag("receiver_told")
createFlag("control_door_open")
-- The objectives, in the order the pause screen lists them.
addObjective("hall", "Objective_Level02_Hall", true)
addObjective("control", "Objective_Level02_Control", true)
addObjective("secret", "Objective_Level02_Secret")
playMusic("level02.ogg")
-- The player arrives drawing CE as the tutorial taught.
getCE()
-- The pad in the teleporter room and the one on the yard's loading platform lead to each
-- other: the way back to the yard's supplies.
bindTeleporters("teleporter_room", "teleporter_yard")
