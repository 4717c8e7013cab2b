-- The first time into the training hall: the comic of the dead console and the live pylon.
if not getFlag("hall_comic_shown") then
    setFlag("hall_comic_shown", true)
    showComic("Comic03")
end
