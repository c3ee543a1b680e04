#pragma once
// The boundary and break-line editor over the current job's line table (<job>.vec): the
// table editor (Tag 0) and the graphic editor (Tag 10) beside the drawing, which shows the
// lines as provisional lines, adds chains of lines on picked job points (command 810),
// deletes the rows of the lines selected in the drawing (811), changes their type (812) and
// opens the break-line tools.
#include "survey/dtm/FinestraDTMQt.h"

class QToolButton;

class TFinEditaInputContDisc : public FinestraDTM {
    Q_OBJECT

  public:
    explicit TFinEditaInputContDisc(int tag, QWidget* genitore = nullptr);

    void AggiornaButtonClick() override;
    void ContClick();
    void DiscClick();
    void EliminaButtonClick();
    void SpostaClick(const QString& tipo);
    void EliminaDBButtonClick();
    void ZoomButtonClick();
    void LegendaButtonClick();
    void OpzioniAvanzateClick();
    void ContDiscDaNotaClick();

    QToolButton* Cont;
    QToolButton* Disc;
    QToolButton* EliminaButton;
    QToolButton* SpostaCont;
    QToolButton* SpostaDisc;
    QToolButton* EliminaDBButton;
    QToolButton* ZoomButton;
    QToolButton* AggiornaButton;
    QToolButton* CheckButton;
    QToolButton* LegendaButton;
    QToolButton* OpzioniAvanzate;
    QToolButton* Cont_DiscDaNota;

    // The type of new lines ("C", "D") and the target type of command 812.
    QString TipoNuove = QStringLiteral("C");
    QString TipoSposta = QStringLiteral("C");

  protected:
    int Controlla(bool tutte, QStringList& errori) override;
    void ImpostaModo() override;
    void SalvaPosizione() override;
    void ChiudiGrafico() override;
};

// The graphic line editor open now, or null.
TFinEditaInputContDisc* EditorGraficoContDisc();

// "&EDIT CONTORNI-DISCONTINUITA'..." (n 0), "EDIT &GRAFICO CONTORNI-DISCONTINUITA'..." (n 0),
// and the quick command that opens the graphic editor where it was left on a screen of the
// same size (centred on another).
int ApriEditaInputContDisc(int n);
int ApriEditGraficoContDisc(int n);
int ApriEditGraficoContDiscPosizionato(int n);

// The steps of commands 810, 811 and 812 (pixels, button 0 left, 1 right).
void InserisciLineaGrafico(int x, int y, int pulsante);
void DisegnaElasticoLinea(int x, int y);
void EliminaLineeSelezionate(int x, int y, int pulsante);
void SpostaLineeSelezionate(int x, int y, int pulsante);
