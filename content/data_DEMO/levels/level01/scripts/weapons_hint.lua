-- Past the shotgun and the launcher lying in the hangar: how to change weapons, once (the
-- trigger switches itself off, and a save keeps it off).
enableTrigger("weapons_hint", false)
showGUIMessage("Tutorial_Weapons", "TarvekWeapons", "Shotgun", 9)
