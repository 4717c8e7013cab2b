-- The supply crate on the loading platform held a health pack: it lies where the crate stood.
spawnObjectAutoName("HealthPack", "")
