#pragma once
// The survey commands in the command registry (codes 2000..2614), appended after the CAD
// commands so that the floating toolbars can show them with their icons and the user can
// repeat them like any command.

// Installs the survey erase hook and appends the survey entries in their fixed order.
void RegistraComandiRilievo();
