#pragma once
// The image manager "Gestione immagini": one tab per raster image of the image list, where
// each is placed, styled, replaced, deleted, converted, and where the whole list is saved
// as an image set and opened from one.
#include "cad/raster/CADGestioneImmagini.h"

#include "forms/FinestraModuloQt.h"

#include <QImage>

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
    void AggiornaDimensioniImmagine();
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
};

// The transparency combo's texts: the seven named levels, the number for any other level;
// back, a name (trimmed, in any case) gives its level, any other text its integer (0 when
// it is none), unlimited.
QString TestoLivelloTrasparenza(int livello);
int LivelloTrasparenzaDaTesto(const QString& testo);
// The open-dialog filter of the pictures the program reads, matching names in any case.
QString FiltroImmagini();
