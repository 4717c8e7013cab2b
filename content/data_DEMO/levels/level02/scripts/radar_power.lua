-- The pylon on the loading platform fed the yard's radar: with it down, the radar makes its
-- last sweep and stops.
playStructureAnimation("radar_yard", "sweep", false)
play3DSound("not_enough_ce_01", -1560, 350, -745)
