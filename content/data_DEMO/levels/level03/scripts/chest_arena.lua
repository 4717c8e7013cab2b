-- The arena's CE chest burst open: a grenade launcher's load (the launcher itself, when the
-- player has none yet).
addPlayerWeapon("grenade_launcher")
play2DSound("pickup_weapon_01")
