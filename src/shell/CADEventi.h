#pragma once
// Routing of the drawing surface's events to the step handlers of the command in progress,
// and the work common to every command around them (typed keywords, Delete, Esc, Space).
#include <QString>
#include <initializer_list>

// Step handlers of one command: mouse down (pixel, button 0 left, 1 right, 2 middle),
// mouse move (pixel) and key down (key code, with the command line's text, which typed
// points and values come from). A missing handler passes nothing on.
struct GestoriComando {
    void (*MouseDown)(int x, int y, int pulsante) = nullptr;
    void (*MouseMove)(int x, int y) = nullptr;
    void (*KeyDown)(int tasto, const QString& rigaComando) = nullptr;
};

// Each command module registers the handlers of its command codes.
void RegistraGestoriComando(std::initializer_list<int> codici, const GestoriComando& gestori);
// The handlers of the commands built so far.
void RegistraGestoriCAD();

// The handlers of the current command code (StatoComando.Comando).
void InoltraMouseDown(int x, int y, int pulsante);
void InoltraMouseMove(int x, int y);
void InoltraKeyDown(int tasto, const QString& rigaComando);

// Typed keywords of the command line, handled before any command sees Enter: true when
// the text was one (the caller then clears the command line).
bool EseguiParolaChiave(const QString& rigaComando);
