-- The exit pad: the tutorial is over.
setMissionComplete()
