-- The tutorial's signal that something in the level changed.
play2DSound("gui_effect")
