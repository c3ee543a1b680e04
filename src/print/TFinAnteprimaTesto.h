#pragma once
// "Anteprima di stampa": the pages of a text report on screen, painted by the same layout
// as the printer, with zoom and page buttons.
#include "print/ImpostazioniStampaTesto.h"

#include <QDialog>
#include <QPrinter>

class QPrintPreviewWidget;
class QPushButton;

class TFinAnteprimaTesto : public QDialog {
    Q_OBJECT
  public:
    TFinAnteprimaTesto(const QStringList& righe, const ImpostazioniStampaTesto& impostazioni,
                       const QString& titolo, QWidget* padre = nullptr);

    // Paints the pages before the window shows, under the wait window of a long report: false
    // when the user stopped it, and the window must not be shown.
    bool Componi();
    void ZoomInButtonClick();
    void ZoomOutButtonClick();
    void ZoomPaginaButtonClick();
    void PaginaPrecButtonClick();
    void PaginaSuccButtonClick();

    QPrintPreviewWidget* Sfondo;
    QPushButton* ChiudiButton;
    QPushButton* ZoomInButton;
    QPushButton* ZoomOutButton;
    QPushButton* ZoomPaginaButton;
    QPushButton* PaginaPrecButton;
    QPushButton* PaginaSuccButton;

  private:
    void Disegna(QPrinter* stampante);

    QPrinter Pagine{QPrinter::HighResolution};
    QStringList Righe;
    ImpostazioniStampaTesto Impostazioni;
    QString Titolo;
    bool Interrotta = false;
};
