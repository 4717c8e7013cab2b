-- Into the teleporter room: the control room's door is shut, and only the CE receiver beside
-- it opens it. Told once, and only while the door is still shut.
if not getFlag("receiver_told") and not getFlag("control_door_open") then
    flipFlag("receiver_told")
    showGUIMessage("Level02_Receiver", "TarvekIngame", "CEIcon", 10)
end
