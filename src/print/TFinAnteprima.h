#pragma once
// "Anteprima di stampa": the page of the drawing print as the report file holds it, on a
// white sheet with its shadow, zoomed in and out by 20 % or to the whole page, with a
// reference grid of 5 cm and centimetre rulers on demand. The grid and rulers chosen last as
// long as the print dialog that owns the preview: a new print command starts again with the
// grid on and no rulers.
#include "print/CADFunzioniStampa.h"

#include <QDialog>
#include <QPicture>

class QPushButton;
class QScrollArea;
class FoglioAnteprima;

class TFinAnteprima : public QDialog {
    Q_OBJECT

  public:
    TFinAnteprima(const QString& file, const PaginaStampaDisegno& pagina, QWidget* genitore);

    void ZoomInButtonClick();
    void ZoomOutButtonClick();
    void ZoomPaginaButtonClick();
    void GrigliaButtonClick();
    void RighelloButtonClick();
    // The zoom in percent of the sheet's real size on the screen.
    double Zoom() const;

    QScrollArea* Sfondo;
    FoglioAnteprima* Foglio;
    QPushButton* ChiudiButton;
    QPushButton* ZoomInButton;
    QPushButton* ZoomOutButton;
    QPushButton* ZoomPaginaButton;
    QPushButton* GrigliaButton;
    QPushButton* RighelloButton;

    // Kept by the print dialog between two previews.
    static bool Griglia;
    static bool Righello;
};

// Shows the preview of the report file modally over `genitore`.
void MostraAnteprimaStampa(QWidget* genitore, const QString& file,
                           const PaginaStampaDisegno& pagina);
// A new print command: grid on, no rulers.
void AzzeraAnteprimaStampa();
