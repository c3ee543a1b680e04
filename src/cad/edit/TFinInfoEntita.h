#pragma once
// The information dialogs of LISTA: one entity each, built from the values the browser
// filled (CADInfoEntita.h), every field named after its component ("Est", "Raggio", ...).
// "Succ.", "Prec." and "Chiudi" close it with the results 1, 2 and 3, but only once every
// numeric field holds a valid number: a bad one gets "Valore non valido" and the focus.
#include "cad/kinds/CADInfoEntita.h"
#include "forms/ControlliQt.h"

#include <QDialog>
#include <QMap>

class QAction;
class QPlainTextEdit;

class TFinInfoEntita : public QDialog {
    Q_OBJECT
  public:
    explicit TFinInfoEntita(const ValoriInfo& valori, QWidget* padre = nullptr);

    // What the user left in the dialog, over the values it was built from.
    ValoriInfo Valori() const;

    QPushButton* SuccessivoButton;
    QPushButton* PrecedenteButton;
    QPushButton* ChiudiButton;
    QComboBox* Layer;
    QComboBox* Tipolinea = nullptr;
    QToolButton* Colore;
    QCheckBox* Congelato;
    QLabel* LbGestore;
    // Texts.
    QLabel* Stile = nullptr;
    QPushButton* FonteButton = nullptr;
    QPlainTextEdit* Testo = nullptr;
    QCheckBox* CBInvisibile = nullptr;
    QCheckBox* CBCostante = nullptr;
    // Block inserts.
    QComboBox* NomeBlocco = nullptr;
    QLabel* LbAttributi = nullptr;
    QTableWidget* SGAttributi = nullptr;
    QAction* VisualizzaTipoAttributi1 = nullptr;
    // The text style chosen (the form's Tag).
    int TagStile = 0;

    // The edit of a numeric or free field; null when the dialog has none of that name.
    QLineEdit* Campo(const QString& nome) const;

    void ChiudiCon(int risultato);
    void ColoreClick();
    void FonteButtonClick();
    void AggiornaColonnaTipoAttributi();
    // Leaving a numeric field: "Valore non valido" and the focus back when it fails.
    void CampoExit(QLineEdit* campo);

    // A field, check box, list, colour or button changed: the values' own reaction
    // (ValoriInfo::Reagisci), then the widgets show what it left.
    void Reagisci(const QString& nome);

  protected:
    void reject() override;

  private:
    void CostruisciCampi();
    void CostruisciTesto();
    void CostruisciBlocco();
    void SGAttributiSelectCell(int riga, int colonna);
    bool CampiValidi();
    void Aggiorna();
    QWidget* EtichettaDi(QWidget* controllo) const;

    ValoriInfo Base;
    bool InControllo = false;
    bool Aggiornando = false;
    QMap<QString, QGroupBox*> Riquadri;
};

// The service of the browser: the dialog of the kind shown modally over the active window,
// then released.
int MostraDialogoInfoEntita(ValoriInfo& valori);
