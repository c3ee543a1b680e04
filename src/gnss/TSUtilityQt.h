#pragma once
// The page "Utility" of the GNSS import form: the group "Unione file" joins several
// recordings of one receiver, listed in chronological order, into one file (the join itself
// is SommaFileRegistrazioni of NBImpElabGrafNav.h). Nothing on the page is stored in the
// settings.
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class TSUtility : public QWidget {
    Q_OBJECT

  public:
    explicit TSUtility(QWidget* padre = nullptr);

    QListWidget* ListaFileSom;         // "File da sommare (in ordine cronologico)": full paths
    QLineEdit* EdSomFileFileDest;      // "File di destinazione:"
    QCheckBox* CBSomFileRinexAuto;     // RINEX observation files joined with their navigation files
    QToolButton* SBSomFileAdd;         // "Inserimento riga"
    QToolButton* SBSomFileDel;         // "Cancella riga corrente"
    QToolButton* SBSomFileGetFileDest; // "File e cartella di destinazione file"
    QPushButton* BtSomFileEsegui;      // "Esegui"

    // Files chosen (several at once) appended to the list, in the chooser's order; the chooser
    // starts on the selected file.
    void SBSomFileAddClick();
    // The selected file replaced by one chosen.
    void ListaFileSomDblClick();
    // The selected file taken off the list.
    void SBSomFileDelClick();
    // The destination chosen with a save dialog.
    void SBSomFileGetFileDestClick();
    // The listed files joined into the destination.
    void BtSomFileEseguiClick();

  private:
    QString FileSelezionato() const;
};
