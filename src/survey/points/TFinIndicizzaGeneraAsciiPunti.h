#pragma once
// The window over the current job's points table that re-indexes and renumbers the points
// (Tag 0) or exports them to an ASCII file (Tag 10), in a read-only grid with one tab per
// elevation model. Every renumbering and re-indexing writes the tables at once; the frame of
// FinestraPunti keeps them on Ok and puts back the job as it was at the opening on Annulla.
// The work itself is VELIndicizzaGeneraAsciiPunti.
#include "forms/ControlliQt.h"
#include "survey/points/FinestraPuntiQt.h"
#include "survey/points/VELIndicizzaGeneraAsciiPunti.h"

class TFinIndicizzaGeneraAsciiPunti : public FinestraPunti {
  public:
    explicit TFinIndicizzaGeneraAsciiPunti(int tag, QWidget* genitore = nullptr);

    int Tag() const { return Operazione; }
    // Backups, table, grid and the panel of the Tag. False when the backups could not be
    // taken (the user was told): the window must not be shown, nothing was changed.
    bool FormShow();
    void OkButtonClick();
    void AnnullaButtonClick();
    void ImpostaButtonClick();

    // Tag 0.
    void RGStratoRinClick();
    void RinumeraButtonClick();
    void IndicizzabuttonClick();
    // Tag 10.
    void EsportaComeClick();
    void SfogliaButtonClick();
    void GeneraButtonClick();

    // The field the table was last ordered or renumbered by, painted in the grid; empty
    // when the window opens.
    // A hook for the tests, which read the window's state through it.
    const QString& ColonnaOrdinamento() const { return Ordinamento; }

    QWidget* PannelloIndicizzaRinumera;
    QLineEdit* Carattere;
    QButtonGroup* RGStratoRin;
    QComboBox* NomeModelloRin;
    QPushButton* RinumeraButton;
    QGroupBox* TipoIndice;
    QButtonGroup* GruppoTipoIndice;
    QPushButton* Indicizzabutton;

    QWidget* PannelloGeneraAscii;
    QLineEdit* NomeDirectory;
    QLineEdit* NomeLavoro;
    QPushButton* SfogliaButton;
    QButtonGroup* EsportaCome;
    QComboBox* NomeModello;
    QButtonGroup* FormatoFile;
    QPushButton* GeneraButton;

  protected:
    void reject() override;

  private:
    QWidget* CostruisciPannelloIndicizzaRinumera();
    QWidget* CostruisciPannelloGeneraAscii();
    void ImpostaIndicizzaRinumera();
    void ImpostaGeneraAscii();
    void RiempiTipoIndice();
    // The grid on the open table again: columns, tabs and titles.
    void RicreaGriglia();
    // The model column of a model chosen in a list of display names; empty when none is.
    QString ModelloScelto(const QComboBox* elenco) const;

    int Operazione;
    QStringList TitoliFissi;
    QStringList Modelli; // the model columns, in the order of the lists of display names
    std::vector<ChiaveIndicePunti> Chiavi;
    QString Ordinamento;
};

// The openers from the main menu: the window shown modally with Tag n (re-indexing and
// renumbering) or 10 + n (ASCII export).
void ApriIndicizzaRinumeraPunti(int n);
void ApriGeneraFileAsciiPunti(int n);
