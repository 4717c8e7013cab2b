-- The exit pad: the mission is over.
setMissionComplete()
