-- The gallery's CE bomb went off: the crate stacked beside it is gone, its wreck lies there.
hideMesh("level02_crate_06")
showMesh("level02_wreck_01")
showMesh("level02_wreck_02")
