-- The control room's key card: the second card shows on the HUD.
setFlag("card_C", true)
