#pragma once
// The push buttons of the print windows' bottom bars.
#include <QBoxLayout>
#include <QPushButton>

// A button with the translated caption and the object name, added to the bar; it never
// becomes the default button on its own.
QPushButton* AggiungiPulsante(QWidget* padre, QBoxLayout* barra, const char* testo,
                              const char* nome);
