-- A soldier of the core fell: counted, and he drops plasma cells where he lies.
incVar("soldiersDown")
spawnObjectAutoName("AmmoPlasma", "")
