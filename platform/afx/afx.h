// Everything of the class-library layer.
#pragma once

#include "platform/afx/app.h"
#include "platform/afx/controls.h"
#include "platform/afx/cstring.h"
#include "platform/afx/dc.h"
#include "platform/afx/dialog.h"
#include "platform/afx/doc.h"
#include "platform/afx/file.h"
#include "platform/afx/frame.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/geometry.h"
#include "platform/afx/object.h"
#include "platform/afx/propsheet.h"
#include "platform/afx/view.h"
#include "platform/afx/wnd.h"
