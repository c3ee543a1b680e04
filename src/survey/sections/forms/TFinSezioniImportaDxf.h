#pragma once
// "Importa sezioni da dxf": the section (through the section chooser), the origin of the
// profiles (a DXF file's SZ_ layers or the polylines selected in the drawing) and the
// tolerance of points. "Definisci..." waits behind the return button (code 4 for 2D, 5 for
// 3D), the form kept with its values.
#include "forms/FinestraModuloQt.h"

class TFinSezioniImportaDxf : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinSezioniImportaDxf(int dimensione, QWidget* genitore = nullptr);

    void FormShow() override;
    void SelezionaButtonClick();
    void DefinisciButtonClick();
    void OkButtonClick();
    bool MaxDistPuntiExit();

    QLabel* NomeSez;
    QPushButton* SelezionaButton;
    QLabel* NomeDxf;
    QPushButton* SfogliaButton;
    QButtonGroup* GruppoOrigine; // 0 DXF, 1 drawing
    QRadioButton* EntitaDaDxf;
    QRadioButton* EntitaDaGrafica;
    QPushButton* DefinisciButton;
    QLineEdit* MaxDistPunti;

    static constexpr int Definito = 2;

  private:
    int Dimensione;
};

struct ScelteImportaSezione;
// The import's hook: 0 with the choices, 1 cancelled, 2 waiting in the drawing.
int MostraImportaSezione(ScelteImportaSezione& scelte);
