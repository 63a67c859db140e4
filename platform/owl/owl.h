// The window class layer of the horse race: application, windows with response tables,
// dialogs with transfer buffers, edit controls and device contexts.
#pragma once

#include "platform/owl/application.h"
#include "platform/owl/dc.h"
#include "platform/owl/dialog.h"
#include "platform/owl/geometry.h"
#include "platform/owl/response_table.h"
#include "platform/owl/window.h"
