-- The yard's CE chest burst open: the supplies it held lie around where it stood.
spawnObjectXML("chest_yard_supplies.xml", true)
