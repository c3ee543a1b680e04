#pragma once
// The work-folders dialog "Impostazione delle directory di lavoro", opened by the job
// dialog's "Directory": the six folders of the workbench, each with a "..." chooser, and
// the creation of a new jobs folder. Ok checks the folders and applies them
// (VELImpostaDirectory); Annulla changes nothing.
#include "forms/FinestraModuloQt.h"

class TFinImpostaDirectory : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinImpostaDirectory(QWidget* genitore = nullptr);

    void OkButtonClick();
    void SfogliaDirLavoriClick();
    void SfogliaDirDisegniClick();
    void SfogliaDirSupportClick();
    void SfogliaDirDriverClick();
    void SfogliaDirTestoClick();
    void SfogliaDirTempClick();
    void AggiornaDirLavoriClick();

    QLabel* DirectoryAttuale;
    QLabel* DirectoryProgramma;
    QLineEdit* DirectoryLavori;
    QLineEdit* DirectoryDisegni;
    QLineEdit* DirectorySupport;
    QLineEdit* DirectoryDriver;
    QLineEdit* DirectoryTesto;
    QLineEdit* DirectoryTemp;
    QPushButton* SfogliaDirLavori;
    QPushButton* SfogliaDirDisegni;
    QPushButton* SfogliaDirSupport;
    QPushButton* SfogliaDirDriver;
    QPushButton* SfogliaDirTesto;
    QPushButton* SfogliaDirTemp;
    QPushButton* AggiornaDirLavori;

  private:
    void Sfoglia(QLineEdit* campo, const char* titolo, int modo);
};

// The job dialog's "Directory": fills the dialog from ZOV.ini, shows it and applies what Ok
// accepted. True when the jobs folder changed (the job list was refilled).
bool MostraImpostaDirectory(QWidget* genitore);
