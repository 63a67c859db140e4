// The casino program's application object.
#include "corvel/casino/CasinoApp.h"

namespace {
corvel::CCasinoApp theApp;
}
