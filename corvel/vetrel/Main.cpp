// The program's one application object.
#include "corvel/vetrel/App.h"

namespace {
vetrel::CVetrelApp theApp;
}
