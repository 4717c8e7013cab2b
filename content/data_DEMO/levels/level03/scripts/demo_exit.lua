-- The demo's own way out of the core: the demo ends here.
setDemoComplete()
