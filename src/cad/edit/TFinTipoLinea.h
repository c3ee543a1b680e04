#pragma once
// "Tipo Linea" (command 502 and the last item of the toolbar's line-type list): line types
// loaded from a .lin file, the unused ones removed, renamed, the current one chosen, the
// line-type scale set. The same dialog chooses a layer's line type in its layer mode.
#include "cad/edit/CADTipiLinea.h"
#include "forms/FinestraModuloQt.h"

class TFinTipoLinea : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinTipoLinea(QWidget* padre = nullptr);

    // Set by the opener before showing: which fixed entries are listed, whether "Elimina"
    // works, and the layer mode (no scale, no load, no removal; "Scelto:").
    bool MostraDaLayer = false;
    bool MostraDaBlocco = false;
    bool ConsentiEliminazione = false;
    bool ModoLayer = false;
    // The chosen line-type value (the form's Tag).
    qint64 Tag = TipoLineaDaLayer;
    // The scale accepted by OK.
    double Scala = 1;

    QTreeWidget* LV_TipoLinea;
    QLineEdit* E_Scala;
    QLineEdit* E_Nome;
    QLineEdit* E_Descr;
    QLabel* EtichettaCorrente;
    QLabel* TipoLineaSelezionato;
    QLabel* EtichettaScala;
    QPushButton* CaricaButton;
    QPushButton* EliminaButton;
    QPushButton* CorrenteButton;

    void FormShow() override;
    void OkButtonClick();
    void CaricaButtonClick();
    void EliminaButtonClick();
    void CorrenteButtonClick();
    void LV_TipoLineaSelectItem();
    void E_NomeChange(const QString& testo);
    void E_NomeExit();
    void E_DescrChange(const QString& testo);

    const GestioneTipiLinea& Gestione() const { return Stato; }

  protected:
    void reject() override;

  private:
    void RiempiRighe();
    QList<int> RigheSelezionate() const;
    int RigaCorrente() const;
    void MostraScelto(const QString& nome);

    GestioneTipiLinea Stato;
};

// Command 502: the dialog for the current line type; OK makes its choice current, sets the
// scale, writes CAD.INI [TIPOLINEA] Nome and Scala and regenerates; both ways the toolbar's
// list shows the current line type again.
void MostraGestioneTipoLinea();
