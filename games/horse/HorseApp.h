// The horse race's application: "Hoofrun", with THorseWindow as its main window.
#pragma once

#include "platform/owl/owl.h"

namespace horse {

class THorseApp : public owl::TApplication {
public:
    THorseApp();
    void InitMainWindow() override;
};

// The program's resources (menu 300, dialog 201, the bitmaps and the icon), their files in
// assetFolder (relative to the program's folder, or absolute).
void InstallResources(const char* assetFolder);

} // namespace horse
