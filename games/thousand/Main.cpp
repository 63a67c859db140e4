// The program's one application object.
#include "games/thousand/App.h"

namespace thousand {
namespace {
CMy1000App theApp;
} // namespace
} // namespace thousand
