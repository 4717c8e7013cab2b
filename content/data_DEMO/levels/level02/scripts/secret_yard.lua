-- Found once: count it, tell the player, complete the objective and switch the trigger off.
incVar("numSecrets")
enableTrigger("secret_yard", false)
play2DSound("item_pickup_01")
showSecretFound()
setObjectiveComplete("secret")
