// The game's GUI look on CEGUI's null renderer (no window): the data folder's GUI files, the
// scheme, and an empty root window "Root" in the default context. For tests of screens and the HUD.
#pragma once
#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Null/Renderer.h>

#include <string>

namespace Tarvek::TestKit
{

struct NullGui
{
    CEGUI::Window* root = nullptr;

    NullGui()
    {
        CEGUI::NullRenderer::bootstrapSystem();
        auto* resources =
            static_cast<CEGUI::DefaultResourceProvider*>(CEGUI::System::getSingleton().getResourceProvider());
        const std::string guiDir = ZELVANE_DATA_DIR "/gui/";
        for (const char* group : {"schemes", "imagesets", "fonts", "looknfeel", "layouts"})
            resources->setResourceGroupDirectory(group, guiDir + group + "/");
        CEGUI::ImageManager::setImagesetDefaultResourceGroup("imagesets");
        CEGUI::Font::setDefaultResourceGroup("fonts");
        CEGUI::Scheme::setDefaultResourceGroup("schemes");
        CEGUI::WidgetLookManager::setDefaultResourceGroup("looknfeel");
        CEGUI::WindowManager::setDefaultResourceGroup("layouts");
        CEGUI::SchemeManager::getSingleton().createFromFile("TarvekLook.scheme");
        root = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "Root");
        context().setRootWindow(root);
    }
    ~NullGui()
    {
        CEGUI::WindowManager::getSingleton().destroyWindow(root);
        CEGUI::NullRenderer::destroySystem();
    }
    NullGui(const NullGui&) = delete;
    NullGui& operator=(const NullGui&) = delete;

    static CEGUI::GUIContext& context() { return CEGUI::System::getSingleton().getDefaultGUIContext(); }
};

} // namespace Tarvek::TestKit
