#pragma once
// The push buttons of the job store's forms.
class QPushButton;
class QWidget;

// A button with the translated caption (UTF-8), the object name and, when given, the
// translated hint; it never becomes the default button on its own.
QPushButton* PulsanteLavori(QWidget* genitore, const char* nome, const char* testo,
                            const char* suggerimento = nullptr);
