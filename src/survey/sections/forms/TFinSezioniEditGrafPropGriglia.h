#pragma once
// "Proprietà griglia": the origin of the editor's construction grid and, for its points, its
// continuous lines and its dashed lines, whether they are drawn, their steps and colour.
// "Ok" stores them in ZOV.ini [SEZIONI_EDITORGRAFICO].
#include "forms/FinestraModuloQt.h"

class TFinSezioniEditGrafPropGriglia : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinSezioniEditGrafPropGriglia(QWidget* genitore = nullptr);

    void FormShow() override;
    void OkButtonClick();
    void TipoGrigliaClick();
    void ColoreClick(QPushButton* pulsante);
    // The exit check of a field: true when it holds what it must.
    bool CampoCorretto(QLineEdit* campo);

    QLineEdit* OrigX;
    QLineEdit* OrigY;
    QCheckBox* GrigliaPunti;
    QCheckBox* GrigliaLineeCont;
    QCheckBox* GrigliaLineeTratt;
    QLineEdit* PuntiPassoOriz;
    QLineEdit* PuntiPassoVert;
    QLineEdit* LContPassoOriz;
    QLineEdit* LContPassoVert;
    QLineEdit* LTrattPassoOriz;
    QLineEdit* LTrattPassoVert;
    QPushButton* PuntiColore; // the colour in the property "Colore"
    QPushButton* LContColore;
    QPushButton* LTrattColore;

  protected:
    void done(int esito) override;

  private:
    void ImpostaColore(QPushButton* pulsante, int colore);
    bool Chiusura = false;
};

// Shows the dialog modally; true when "Ok" stored the settings.
bool MostraProprietaGriglia(QWidget* genitore);
