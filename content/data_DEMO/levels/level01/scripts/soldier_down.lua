-- A soldier of the tutorial fell: counted, and a practice target rises where he lies, for the
-- player to try his aim on.
incVar("soldiersDown")
spawnObjectAutoName("PracticeTarget", "")
