-- A soldier of the tutorial fell: counted, and he drops plasma cells where he lies.
incVar("soldiersDown")
spawnObjectAutoName("AmmoPlasma", "")
