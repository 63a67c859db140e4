// The hook through which the control library registers the system's window classes
// ("BUTTON", "EDIT", the dialog class, ...) before the first window needs them.
#pragma once

namespace win::detail {

using SystemClassRegistrar = void (*)();
// Set once at start-up by the control library.
void SetSystemClassRegistrar(SystemClassRegistrar registrar);
// Runs the registrar the first time it is called with one installed (no lock held).
void EnsureSystemClasses();

} // namespace win::detail
