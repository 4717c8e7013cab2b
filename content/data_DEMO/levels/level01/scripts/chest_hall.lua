-- The hall's CE chest burst open: a health pack lies where it stood.
spawnObjectAutoName("HealthPack", "")
