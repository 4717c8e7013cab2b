-- The control room's key card: the second card shows on the HUD, and the room's enemy
-- generator shuts down.
setFlag("card_C", true)
setActiveEnemyGenerator("generator_control", false)
