/*
 * Starts the application under the name Hoofrun and gives it a parentless THorseWindow as main
 * window.
 */
#include "games/horse/HorseApp.h"

#include "games/horse/HorseWindow.h"

namespace horse {

THorseApp::THorseApp() : owl::TApplication("Hoofrun") {}

void THorseApp::InitMainWindow()
{
    SetMainWindow(std::make_unique<THorseWindow>(nullptr, "Hoofrun V1.3"));
}

} // namespace horse
