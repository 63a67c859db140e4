// A stand-in entry for as long as the layer's own WinMain entry library is absent.
#include "platform/win/user.h"

int WinMain(win::HINSTANCE, win::HINSTANCE, win::LPSTR, int);

int main()
{
    return WinMain(nullptr, nullptr, const_cast<win::LPSTR>(""), win::SW_SHOWDEFAULT);
}
