-- Found once: count it and switch the trigger off.
incVar("numSecrets")
enableTrigger("secret_hangar", false)
play2DSound("item_pickup_01")
