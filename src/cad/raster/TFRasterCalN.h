#pragma once
// "Calibrazione per N punti": a picture placed by a weighted similarity fitted on any number
// of control points, each picked on the picture and typed or picked on the drawing. The
// points stay with the picture; the result fills the image manager's fields on consent.
#include "cad/raster/CADGestioneImmagini.h"
#include "cad/raster/TFRasterCalibrazione.h"

#include <QStringList>
#include <optional>

struct RisultatoCalibrazione;

class TFRasterCalN : public TFRasterCalibrazione {
    Q_OBJECT
  public:
    explicit TFRasterCalN(QWidget* genitore = nullptr);
    ~TFRasterCalN() override;

    void Prepara() override;
    void Conclude() override;
    // The grid from the picture's points (one empty row when it has none).
    void Inizializza();
    // The grid into the picture's points, every row, empty ones too.
    void MemorizzaPunti();
    // The first data row (0-based) whose image pair (`reale` false) or real pair is empty;
    // the row count when none is, after adding that row with `appendi`.
    int CercaRigaLibera(bool reale, bool appendi);
    // The row's name, "P" and its number when empty.
    QString NomeRiga(int riga) const;
    QString Testo(int riga, int colonna) const;
    void Scrivi(int riga, int colonna, const QString& testo);

    void CalcolaClick();
    void SelDaImmagineClick();
    void SelDaGraficaClick();
    void StampaClick();
    void InserisciClick();
    void AppendiClick();
    void TogliClick();
    void EliminaClick();

    QTableWidget* GP;
    QRadioButton* ScalaRigida;
    QRadioButton* ScalaConforme;
    QRadioButton* PesiSemplici;
    QRadioButton* PesiPonderati;
    QRadioButton* InserimentoAutomatico;
    QRadioButton* Sostituzione;
    QPushButton* SelDaImmagine;
    QPushButton* SelDaGrafica;
    QPushButton* InserisciRiga;
    QPushButton* AppendiRiga;
    QPushButton* EliminaRiga;
    QPushButton* EliminaTutti;
    QPushButton* Stampa;
    QPushButton* Calcola;
    QPushButton* Annulla;

  private:
    void ColonneIniziali();
    void MostraRisultati(const RisultatoCalibrazione& r, const std::vector<int>& usate);

    // The last computation of this dialog, for the report.
    std::optional<QStringList> Risultati;
};

// The manager's button: the dialog on the manager's current image. Called with no manager
// when the drawing input ends: one is made on the last image and shown after the dialog.
void MostraCalibrazioneNPuntiRaster(TFPropImm* gestore);
