// Built into the game only under the sanitizers. Ogre unloads its plugins and the GL driver
// unloads its parts before the process ends; a leak report made after that shows their frames as
// "<unknown module>", which no suppression can name. Libraries stay mapped until exit instead
// (this definition takes the place of the C library's for every library of the process).

extern "C" int dlclose(void*)
{
    return 0;
}
