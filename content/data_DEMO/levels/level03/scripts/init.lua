-- Runs on every load of the core: fresh start, restart, quick load and saved game (a saved
-- game then restores the variables and flags it holds). Messages belong in trigger scripts.
createVar("numSecrets")
createVar("totalSecrets")
setVar("totalSecrets", 1)
createVar("soldiersDown")
createFlag("arrival_shown")
createFlag("arena_shown")
createFlag("core_down")
-- The objectives, in the order the pause screen lists them.
addObjective("arena", "Objective_Level03_Arena", true)
addObjective("reactor", "Objective_Level03_Reactor", true)
addObjective("secret", "Objective_Level03_Secret")
-- Every soldier of the core down, counted by soldier_down.lua.
addObjective("soldiers", "Objective_Level03_Soldiers")
setObjectiveCounterMax("soldiers", 4)
playMusic("level03.ogg")
getCE()
