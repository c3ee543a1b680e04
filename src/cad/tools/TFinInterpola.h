#pragma once
// "Interpola Polilinea": the selected polylines one by one, their vertices listed, and the
// elevations from a start to an end or with a slope given to their vertices.
#include "forms/FinestraModuloQt.h"

class TFinInterpola : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinInterpola(QWidget* padre = nullptr);

    QListWidget* ListBoxGenerali;
    QListWidget* ListBoxDati;
    QGroupBox* GroupBoxPol;
    QLineEdit* EditQuota1;
    QLineEdit* EditPendenza;
    QLineEdit* EditQuota2;
    QPushButton* ButEsegui;
    QPushButton* ButSuccessivo;
    QPushButton* ButChiudi;

    void FormShow() override;
    void ButEseguiClick();
    void ButSuccessivoClick();
    // A field left holding text that is no number: "Valore non valido", the focus back on it.
    // False then.
    bool ControllaCampo(QLineEdit* campo);

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    void MostraDatiGenerali();
    void MostraPolilinea(int inizio);
    void AggiornaPulsanteSuccessivo();

    int Corrente = 0;   // where the search for the shown polyline starts
    int Successiva = 0; // the record after the last polyline shown or processed
    bool InControllo = false;
};

void MostraInterpolaPolilinea();
