// A language's text file, and the list of languages that names it.
#include "FuzzInput.h"
#include "frontend/TextManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string folder = (Fuzz::workFolder() / "texts").string();
    // The languages list is the same for every input, so it is written once, when this static is
    // initialised.
    static const bool listed = []
    {
        const std::string list = "<languages><language id=\"en\" name=\"English\" imageset=\"Lang_en\" "
                                 "file=\"english.xml\"/></languages>";
        Fuzz::writeInput(reinterpret_cast<const uint8_t*>(list.data()), list.size(), "texts/languages.xml");
        return true;
    }();
    (void)listed;
    // The list maps "en" to "english.xml", so the input must be stored under that name for
    // loadLanguage("en") to read it.
    Fuzz::writeInput(data, size, "texts/english.xml");
    Fuzz::load(
        [&]
        {
            Tarvek::TextManager texts(folder);
            texts.loadLanguage("en");
            texts.getText("MainMenu");
        });
    return 0;
}
