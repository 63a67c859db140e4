// Everything of controls, dialogs, message boxes, menus, accelerators and resources.
#pragma once

#include "platform/ui/automation.h"
#include "platform/ui/common_controls.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/user.h"
