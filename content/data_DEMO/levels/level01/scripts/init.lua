-- Runs on every load of the tutorial: fresh start, restart, quick load and saved game (a
-- saved game then restores the variables and flags it holds). Messages and comics belong in
-- trigger scripts.
createVar("numSecrets")
createVar("totalSecrets")
setVar("totalSecrets", 1)
createVar("consoleTargets")
createVar("soldiersDown")
createFlag("card_B")
createFlag("card_C")
createFlag("corridor_target_up")
createFlag("welcome_shown")
createFlag("hall_comic_shown")
-- The objectives, in the order the pause screen lists them.
addObjective("console", "Objective_Console", true)
setObjectiveCounterMax("console", 6)
addObjective("exit", "Objective_Level01_Exit", true)
addObjective("secret", "Objective_Secret")
playMusic("level01.ogg")
-- The tutorial teaches drawing CE: from the start the player can draw it from the ruin of
-- the hall's pylon once it is shot down.
getCE()
-- And its first power: the EMP wave (key 1) stuns the machines around the player.
getEMPPower()
