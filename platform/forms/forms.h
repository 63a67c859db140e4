// The forms layer: forms from tables, their controls, timers and menus, the multimedia
// and common-dialog controls, and the run-time functions.
#pragma once

#include "platform/forms/common_dialog.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/functions.h"
#include "platform/forms/menu.h"
#include "platform/forms/mmcontrol.h"
#include "platform/forms/picture.h"
#include "platform/forms/timer.h"
#include "platform/forms/units.h"
