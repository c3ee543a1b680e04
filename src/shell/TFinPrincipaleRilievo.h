#pragma once
// The survey menus of the main window, "&LAVORI" to "&GRUPPO SEZIONI", and the survey items
// that stand in its CAD menus. Every item starts its forwarder (shell/VELMenu.h) directly,
// not through the command registry.
class QMenu;
class QMenuBar;

// The CAD menus that carry survey items.
enum class MenuCAD { File, Modifica, Vista, Disegna, Edita, Utility };

// Appends the seven survey menus to the bar, in their order.
void CreaMenuRilievo(QMenuBar* barra);
// Appends the survey items of that CAD menu after a separator.
void AggiungiVociRilievo(QMenu* menu, MenuCAD quale);
