-- The jumping mine's second charge has burst, scattering the grenades it was packed with.
spawnObjectAutoName("AmmoGrenades", "")
