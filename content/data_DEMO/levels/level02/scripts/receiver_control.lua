-- The receiver by the control room's doorway is full: the door slides open.
openDoor("door_control")
setFlag("control_door_open", true)
play3DSound("activate_teleporter", 2400, 150, -410)
showGUIMessage("Level02_DoorOpen", "TarvekIngame", "ObjectiveSymbol", 5)
