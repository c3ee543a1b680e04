#pragma once
// The dialogs of the creators that take their lines from a DXF file or from the drawing:
// "Crea sezioni dall'archivio dei triangoli", "Crea sezioni da polilinee 3D" and "Crea sezioni
// da linee - polilinee su entità". Each keeps its form from "Definisci" until the return
// button brings the user back, its values as they were typed; "Ok" and "Annulla" free it.
#include "forms/FinestraModuloQt.h"

struct OrigineSezioni;
template <class S> class GruppoImpostazioni;

// What tells the three dialogs apart.
struct ModelloDialogoLinee {
    const char* Titolo;
    const char* Gruppo;                                     // title of the origin group
    const char* DaDxf;                                      // the DXF radio button
    const char* DaGrafica;                                  // the drawing radio button
    const GruppoImpostazioni<OrigineSezioni>* Impostazioni; // the creator's stored choices
    bool Tolleranza;                                        // "Massima distanza tra punti:" shown
    const char* MessaggioOrigine;
    const char* MessaggioSelezione; // null: no selection needed
    int Ritorno;                    // the return button's code
};

class TFinSezioniCreaDaLinee : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinSezioniCreaDaLinee(const ModelloDialogoLinee& modello,
                                    QWidget* genitore = nullptr);

    void FormShow() override;
    void DefinisciButtonClick();
    void OkButtonClick();
    bool MaxDistPuntiExit();

    QButtonGroup* GruppoOrigine; // 0 DXF, 1 drawing
    QRadioButton* LineeDaDXF;
    QRadioButton* LineeDaGrafica;
    QLabel* NomeDxf;
    QPushButton* SfogliaButton;
    QPushButton* DefinisciButton;
    QLineEdit* MaxDistPunti;
    QButtonGroup* GruppoGruppoSez; // 0 "Cancella le sezioni esistenti", 1 "Aggiungi ..."

    static constexpr int Definito = 2; // the result after "Definisci"

  private:
    const ModelloDialogoLinee& Modello;
};

// The hooks of the three creators, installed by the main window.
struct ScelteSezioniDaTriangoli;
struct ScelteSezioniDaPoly3D;
struct ScelteSezioniDaLineePoly;
int MostraSezioniDaTriangoli(ScelteSezioniDaTriangoli& scelte);
int MostraSezioniDaPoly3D(ScelteSezioniDaPoly3D& scelte);
int MostraSezioniDaLineePoly(ScelteSezioniDaLineePoly& scelte);
// The form kept by a creator between "Definisci" and the return, or null.
// A hook for the tests, which reach the open window through it.
TFinSezioniCreaDaLinee* FinestraSezioniDaLinee(int ritorno);
