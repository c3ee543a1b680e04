#pragma once
// "Stampa": the drawing, or part of it, on one sheet at a chosen scale, to the printer, to a
// report file (played back later by "Stampa da file"), to the preview, or to a PDF ("Crea
// PDF" mode). The settings live in CAD.INI [STAMPA]. The page is painted by the widget-free
// renderer (CADFunzioniStampa.h); the dialog gathers its settings and drives the printer.
//
// The print command AvviaComandoStampa shows it; "Selez." closes it with result 3 so that
// the command lets the user pick the window on the drawing (operation 125), then shows it
// again with the picked corners, every other choice kept.
#include "forms/ControlliQt.h"
#include "print/CADFunzioniStampa.h"

#include <QDialog>
#include <QPrinter>

#include <functional>

class TFinStampa : public QDialog {
    Q_OBJECT

  public:
    explicit TFinStampa(QWidget* genitore = nullptr);

    // The printer of "Stampa" (tests point it at a PDF file).
    QPrinter Stampante{QPrinter::HighResolution};
    bool ModoPdf = false;
    int Tag = 1;                       // 1 first showing, 2 window picked, 3 pick cancelled
    double Finestra[4] = {0, 0, 0, 0}; // the picked corners (step 2): x1, y1, x2, y2

    void FormShow();
    bool SalvaImpostazioniStampa();
    void StampaButtonClick();
    void AnteprimaButtonClick();
    void StampaDaFileButtonClick();
    void SfogliaButtonClick();
    void SceltaPrintClick();
    void CBPrintChange(int indice);
    void ImpostaButtonClick();
    void ScalaAutoClick();
    void RangeClick();
    // The checks made when an edit is left: false after the edit's message.
    bool ScalaExit();
    bool CorrezioneExit(QLineEdit* campo);
    bool NumeroExit(QLineEdit* campo, const char* messaggio);

    // The settings the controls hold now (the scale 0 when none is checked).
    ImpostazioniStampaDisegno Impostazioni() const;
    // The printer's sheet, its unprintable margins included.
    PaginaStampaDisegno Pagina() const;

    QLabel* Nome;
    QPushButton* SceltaPrint; // "<<" closed, ">>" the printer list open
    QComboBox* CBPrint;
    QPushButton* ImpostaButton;
    QComboBox* DimCarta;
    QLabel* DimFoglio;
    QLabel* Margini; // the margins the page keeps, those of Pagina()
    QRadioButton* OrOrizzontale;
    QRadioButton* OrVerticale;
    QButtonGroup* Scale; // ids 0..13 the presets, 14 "Personalizzata"
    QLineEdit* Scala;
    QCheckBox* ScalaAuto;
    QButtonGroup* Range; // 0 Visualizza, 1 Estensione, 2 Finestra
    QLineEdit* xf1;
    QLineEdit* yf1;
    QLineEdit* xf2;
    QLineEdit* yf2;
    QPushButton* SelezFinButton;
    QLineEdit* OrX;
    QLineEdit* OrY;
    QSpinBox* DimLinee;
    QLineEdit* CorrezX;
    QLineEdit* CorrezY;
    QCheckBox* CBOttimizzaImg;
    QLineEdit* NomeF;
    QPushButton* SfogliaButton;
    QCheckBox* StampaSuFile;
    QPushButton* StampaDaFileButton;
    QCheckBox* CBApriPdf;
    QPushButton* StampaButton;
    QPushButton* AnnullaButton;
    QPushButton* AnteprimaButton;

  private:
    void AggiornaFormatoCarta();
    void AggiornaDimensioneFoglio();
    void ImpostaOrientamento(bool orizzontale);
    // The scale of the checked preset (0 "Personalizzata" or none): 1440 and 2880 read 1250
    // and 3000 in the languages other than 0 and 2.
    int ScalaPreset(int id) const;
    bool LinguaAngloSassone() const { return Lingua == 0 || Lingua == 2; }
    bool CreaPdf();
    bool StampaPagina(QString& errore);

    int Lingua = 0;
    QGroupBox* GruppoFile;
};

// The system's printers; tests replace it (none: the default, the printers Qt knows).
using ElencoStampanti = std::function<QStringList()>;
void ImpostaElencoStampanti(ElencoStampanti elenco);

// The drawing print command: step 1 first call, 2 a window picked, 3 the pick cancelled;
// `pdf` the "Crea PDF" mode. Always false.
bool AvviaComandoStampa(int passo, bool pdf);
// Registry entry 605 "Stampa disegno".
void ComandoStampaDisegno();
// The window pick of operation 125: mouse down (button 0 left, 1 right), keys (Enter, Esc)
// and the rubber band.
void SelezionaFinestraStampaMouse(int x, int y, int pulsante);
void SelezionaFinestraStampaTastiera(int tasto, const QString& rigaComando);
void DisegnaRettangoloStampa(int x, int y);
// A pick cancelled by another command: its rubber band taken away at step 1 (true when the
// image changed).
bool CancellaRettangoloStampa(int passo);
// The dialog while the command lives (tests drive it); null otherwise.
// A hook for the tests, which reach the open window through it.
TFinStampa* FinestraStampaCorrente();

// The operation code of the window pick.
inline constexpr int ComandoFinestraStampa = 125;
