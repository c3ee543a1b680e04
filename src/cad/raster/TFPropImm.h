#pragma once
// The image manager "Gestione immagini": one tab per raster image of the image list, where
// each is placed, styled, replaced, deleted, converted, and where the whole list is saved
// as an image set and opened from one.
#include "cad/raster/CADGestioneImmagini.h"

#include "forms/CampiArrotondatiQt.h"
#include "forms/FinestraModuloQt.h"

#include <QImage>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabBar;

class TFPropImm : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFPropImm(QWidget* padre = nullptr);

    // The tab that was selected when "Ok" was last pressed (0 until then), for the next
    // showing; kept for the whole run.
    static int& UltimaScheda();

    // Rebuilds the tabs from the image list and selects `scheda` (the last one when out of
    // range and images are present), then shows that image.
    void RicostruisciSchede(int scheda);
    void MostraDatiImmagine();
    void MemorizzaDatiImmagine();
    // A calibration hides the shown image while its real points are picked in the drawing;
    // "Congela" keeps the user's flag, which Ok stores back (closing otherwise gives it back
    // too).
    void NascondiPerCalibrazione();
    // The user's "Congela" on the page, the image left as it is (hidden by a calibration).
    void MostraCongelaUtente(bool congelata);
    // A placement field (Est, Nord, MoltX, MoltY) showing `testo` for `valore`: while the field
    // shows that text the image takes the value whole, so that a rounded text never moves the
    // picture; a text the user changes is read instead.
    void MostraValoreCampo(QLineEdit* campo, double valore, const QString& testo);
    // The same for Angolo: `testo` in the user's angle units for `radianti`, the direction of
    // the picture's upward edge counter-clockwise from East. A preset of its list stands so
    // for its exact angle (a right angle, not its rounded text).
    void MostraRotazioneCampo(double radianti, const QString& testo);
    // "Dimensioni in metri" from the scales the fields stand for.
    void AggiornaDimensioniImmagine();

    void InserisciClick();
    void CambiaClick();
    void EliminaClick();
    void AzzeraClick();
    void ApriClick();
    void SalvaClick();
    void ConvertiClick();
    void OkClick();

    QTabBar* TabControl1;
    QLabel* Titolo;
    QCheckBox* Congela;
    QLineEdit* Est;
    QLineEdit* Nord;
    QComboBox* MoltX;
    QComboBox* MoltY;
    QComboBox* Angolo;
    QComboBox* Trasparenza;
    QComboBox* Sovrap;
    QComboBox* Bordo;
    QComboBox* ColSfondo;
    QLabel* EtichettaPagTif;
    QSpinBox* PagTif;
    QLabel* Modello;
    QLabel* DimP;
    QLabel* DimM;
    QPushButton* VediImg;
    QPushButton* EliminaButton;
    QPushButton* CambiaButton;
    QPushButton* CalibraNPBt;
    QPushButton* CalibraParamBt;
    QPushButton* CalibraProiettiva;
    QPushButton* BtConverti;
    QPushButton* Apri;
    QPushButton* Salva;
    QPushButton* Azzera;
    QPushButton* Inserisci;

  protected:
    void reject() override;

  private:
    int Selezionata() const;
    // What a placement field stands for: the value it was shown for while its text is
    // unchanged, else its text read as a number; nothing when that is none. For Angolo, the
    // record's rotation (radians × 10,000).
    std::optional<double> ValoreCampo(const QLineEdit* campo) const;
    std::optional<double> RotazioneCampo() const;
    void CaricaAnteprima(int pagina);
    void MostraAnteprima();
    void TabCambiata(int indice);
    bool UscitaOrigine(QLineEdit* campo, const QString& messaggio, double& valore);
    bool UscitaScala(QComboBox* campo, const QString& messaggio, double& valore);
    void UscitaAngolo();
    void ImpostaTitoloSet(const QString& fileSet);

    QImage Anteprima;           // the picture of the selected image's file at the shown page
    QString FileAnteprima;      // the file the preview shows
    int PaginaAnteprima = 0;    // zero-based
    bool PaginaScelta = false;  // a page was chosen: Ok makes it the drawn picture
    int SchedaMostrata = -1;    // the image whose data the page shows
    bool Aggiornamento = false; // the page is being filled: no field is written back
    QString FileSet;            // the set last opened or saved
    // The whole values behind the rounded texts of the placement fields.
    CampiArrotondati Campi;
};

// The transparency combo's texts: the seven named levels, the number for any other level;
// back, a name (trimmed, in any case) gives its level, any other text its integer (0 when
// it is none), unlimited.
QString TestoLivelloTrasparenza(int livello);
int LivelloTrasparenzaDaTesto(const QString& testo);
// The open-dialog filter of the pictures the program reads, matching names in any case.
QString FiltroImmagini();
