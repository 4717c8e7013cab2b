-- A jumping mine: its blast throws up a second charge that bursts two seconds later, where
-- the mine lay. Running on is the way out.
spawnObjectAutoName("Grenade01", "mine_charge.lua")
