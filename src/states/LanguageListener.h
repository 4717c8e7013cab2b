// Screens that show localised texts listen for language changes of the TextManager.
#pragma once

namespace Tarvek
{

class LanguageListener
{
public:
    virtual ~LanguageListener() = default;

    // A new language has been loaded: re-apply the localised texts and pictures.
    virtual void languageChanged() = 0;
};

} // namespace Tarvek
