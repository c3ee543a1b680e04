#pragma once
// "norBA EDITOR": the built-in rich-text editor with its formatting bar, indent ruler,
// find and replace, case conversion, line jump, document information and a four-panel
// status bar. "Solo visione" shows the text read-only and never saves it.
#include "forms/ControlliQt.h"

#include <QDialog>
#include <QTextCursor>
#include <functional>

class QAction;
class QPrinter;
class QFontComboBox;
class QMenuBar;
class QStatusBar;
class QTextEdit;
class QToolBar;

class RighelloEditor;

class TFinEditor : public QDialog {
    Q_OBJECT
  public:
    explicit TFinEditor(QWidget* padre = nullptr);

    // Loads the file (empty: a new text) and shows the editor modally; false without
    // showing it when the file cannot be opened.
    bool ShowModalFile(const QString& file, bool editabile);
    // Loads without showing (what ShowModalFile does before its modal loop).
    bool CaricaFile(const QString& file, bool editabile);

    const QString& Documento() const { return NomeDocumento; }
    bool Modificato() const;

    void FileNew();
    void FileOpen();
    bool FileSave();
    bool FileSaveAs();
    void FilePrint();
    // The PDF that printing to a file proposes: the document's name with ".pdf", in its own
    // folder (the text-output folder for a new document or one whose folder cannot be
    // written).
    QString FilePdfProposto() const;
    // Prints the document on the printer chosen. A text file (every report the program writes
    // is one) goes by the reports' own layout: every line whole on the paper, the lines set in
    // columns smaller where they are too wide, free text going on over the next lines. A rich
    // text prints itself, laid out to the page's width. False after telling the user why not.
    bool StampaDocumento(QPrinter& stampante);
    void FileExit();
    void EditUndo();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void Cancella1Click();
    void Selezionatutto1Click();
    void ImpostaModoStato(int modo);
    void Trova1Click();
    void Ripetitrova1Click();
    void Sostituisci1Click();
    void VaiAllaRigaClick();
    void Maiuscolo1Click();
    void Minuscolo1Click();
    void Primalettera1Click();
    void ACapoAutomaticoClick();
    void SelectFont();
    void StATO1Click();
    void SelectionChange();
    void BoldButtonClick();
    void ItalicButtonClick();
    void UnderlineButtonClick();
    void BulletsButtonClick();
    void AlignButtonClick(int tag);
    void FontNameChange();
    void FontSizeChange();
    // The find dialog's find, and the replace dialog's find and replace steps.
    bool _FTrovaFind();
    bool _SostFind(bool segnala);
    void _SostReplace(bool tutti);
    // Indents from the ruler (points).
    void ApplicaRientri(double primaRiga, double sinistra, double destra);
    // The texts of the status panels and of the information box.
    // A hook for the tests, which read the panels through it.
    QString TestoPannello(int n) const;
    QStringList RigheStato() const;

    // Find and replace settings (the dialogs keep them while the editor lives).
    QString TestoTrova;
    QString TestoSostituisci;
    bool Maiuscole = false;
    bool ParoleIntere = false;

    QMenuBar* Menu;
    QTextEdit* LineeTesto;
    RighelloEditor* Righello;
    QToolBar* BarraVeloce;
    QFontComboBox* NomeFonte;
    QSpinBox* DimensioneFonte;
    QToolButton* BoldButton;
    QToolButton* ItalicButton;
    QToolButton* UnderlineButton;
    QToolButton* BulletsButton;
    QToolButton* LeftAlign;
    QToolButton* CenterAlign;
    QToolButton* RightAlign;
    QStatusBar* BarraStato;
    QLabel* Pannelli[4];
    QAction* FileNuovo;
    QAction* FileApri;
    QAction* FileSalva;
    QAction* FileSalvaCome;
    QAction* FileStampa;
    QAction* FileEsci;
    QAction* EditaAnnulla;
    QAction* EditaTaglia;
    QAction* EditaCopia;
    QAction* EditaIncolla;
    QAction* EditaCancella;
    QAction* EditaSelezionaTutto;
    QAction* LineaColonna;
    QAction* NumeroCarattere;
    QAction* CodificaAscii;
    QAction* Trova;
    QAction* RipetiTrova;
    QAction* Sostituisci;
    QAction* VaiAllaRiga;
    QAction* Maiuscolo;
    QAction* Minuscolo;
    QAction* PrimaLettera;
    QAction* ACapoAutomatico;
    QAction* Fonte;
    QAction* Stato;
    QToolButton* ApriButton;
    QToolButton* SalvaButton;

  protected:
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

  private:
    void CreaMenu();
    void CreaBarra();
    // Asks to save a modified editable text; false when the user cancelled.
    bool ChiediSalvataggio();
    bool Salva(const QString& file, bool rtf);
    void AggiornaTitolo();
    void AggiornaStato();
    void SostituisciSelezione(const QString& testo);
    void Seleziona(const QTextCursor& trovato);
    void FormatoCarattere(const std::function<void(QTextCharFormat&)>& cambia);

    QString NomeDocumento;
    bool Editabile = true;
    bool Rtf = false;
    bool Aggiornando = false;
    int ModoStato = 0;
};

// Creates the editor, loads the file and shows it modally (the Qt side of
// Interfaccia::MostraEditor).
void EseguiEditor(QWidget* padre, const QString& file, const QString& fonte, bool editabile,
                  bool massimizzato);
