-- The exit pad: the tutorial is over.
setObjectiveComplete("exit")
setMissionComplete()
