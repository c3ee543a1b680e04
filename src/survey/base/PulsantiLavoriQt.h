#pragma once
// The push buttons of the job store's forms.
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QWidget;

// A button with the translated caption (UTF-8), the object name and, when given, the
// translated hint; it never becomes the default button on its own.
QPushButton* PulsanteLavori(QWidget* genitore, const char* nome, const char* testo,
                            const char* suggerimento = nullptr);

// The group "Stampa " of the three report destinations, "su stampante", "su file di testo"
// and "su file di Excel" (ids 0 to 2 in `gruppo`, objects TipoStampa0 to TipoStampa2).
QGroupBox* DestinazioniStampa(QWidget* genitore, QButtonGroup* gruppo);
