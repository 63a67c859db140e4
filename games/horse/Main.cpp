// Hoofrun: the horse race for up to four players.
#include "games/horse/HorseApp.h"

int OwlMain(int, char*[])
{
    horse::InstallResources("res");
    horse::THorseApp app;
    return app.Run();
}
