#pragma once
// "Disegna sezione" / "Disegna sezione contabile" / "Disegna sezioni 2D": the section (or the
// group), the models, the text scale, the vertical exaggeration and reference elevation, the
// decimals, the overlapping texts, the layers, the area report, the group's layout, what
// happens to the drawing, and the data rows with their bands. "Ok" stores everything in
// ZOV.ini [DISEGNASEZIONI2D] and [TESTI-SEZIONI2D].
#include "forms/FinestraModuloQt.h"
#include "survey/sections/drawing/VELSezioniDisegna2D.h"

#include <vector>

class QFormLayout;

class TFinSezioniDisegna2D : public FinestraModulo {
    Q_OBJECT
  public:
    // `modo`: the drawing's tipo 1 to 4, or 10 + tipo for the group.
    explicit TFinSezioniDisegna2D(int modo, QWidget* genitore = nullptr)
        : TFinSezioniDisegna2D(modo, false, genitore) {}

    void FormShow() override;
    void OkButtonClick();
    void ElencoTestiClick();
    void SelezionaButtonClick();
    void Q1Change();
    void Q2Change();
    void ElencoQuoteClickCheck();
    void DisposizioneClick();
    void FormPaint();
    void QRifFissaClick();
    void QRifArrotondataClick();
    void QRifInferioreClick();
    void AggiornaElencoTesti2D(int modo);
    // The exit checks: true when the field holds what it must.
    bool CampoCorretto(QLineEdit* campo);

    QGroupBox* GruppoSezione;
    QLabel* NomeSez;
    QPushButton* SelezionaButton;
    QComboBox* Q1;
    QComboBox* Q2;
    QListWidget* ElencoQuote;
    QButtonGroup* GruppoScalaTesti; // ids: the denominators
    QComboBox* FattAlt;
    QRadioButton* QRifFissa;
    QRadioButton* QRifArrotondata;
    QRadioButton* QRifInferiore;
    QComboBox* Qrif;
    QComboBox* QRifArr;
    QComboBox* QRifInf;
    QComboBox* DecQuote;
    QComboBox* DecDist;
    QComboBox* ScrSov;
    QCheckBox* DisRifQ;
    QCheckBox* OrientaSez; // the 3D drawing only
    QComboBox* UMPend;
    QComboBox* TipoLayer;
    QCheckBox* GenRelaz;
    QLineEdit* RelazHTesto;
    QComboBox* Disposizione;
    QSpinBox* NumRighe;
    QLineEdit* DistRig;
    QButtonGroup* GruppoNuovoDisegno; // 0, 1, 2
    QListWidget* ElencoTesti;
    QGroupBox* GruppoInfo;
    QLineEdit* Titolo;
    QLineEdit* HFinc;
    QLineEdit* HTitolo;
    QLineEdit* HScritta;
    QLineEdit* PosF;

  protected:
    // The same dialog serves the 3D drawing (its own settings, rows and captions).
    TFinSezioniDisegna2D(int modo, bool tridimensionale, QWidget* genitore);
    void done(int esito) override;

  private:
    void CaricaRiga(int riga);
    void RiempiModelli(const QStringList& voci, const QString& spunte);
    QString Spunte() const;
    QStringList Voci() const;

    int Modo;
    bool Tridimensionale;
    QFormLayout* ModuloVarie;
    std::vector<ITesti> Righe;
    int Modificata = -1; // the row whose values the fields show
    bool Riempimento = false;
    bool Chiusura = false;
};

// The commands' dialog: true when "Ok" stored the settings.
bool MostraSezioniDisegna2D(int modo);
