#pragma once
// Stand-ins for the desktop's opener and mail composer and for a spreadsheet program: scripts in a
// folder put first on PATH. Each records its working folder and its arguments, one a line, and ends
// with the exit code it is told to give. Beside them xdg-mime answers which program the desktop
// names for a type: none until told. PATH and the code come back as they were at the end.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class ApritoreFinto {
  public:
    ApritoreFinto();
    ~ApritoreFinto();

    // The exit code of the next runs (0 until told); what an earlier run recorded is forgotten.
    void ImpostaUscita(int codice);
    // The program (a .desktop name) xdg-mime names for every type; empty: none.
    void ImpostaProgrammaAssociato(const QString& programma);
    // The path of the stand-in spreadsheet program (not on PATH under its own name).
    QString FoglioCalcolo() const;
    // What the last run recorded: its working folder, then its arguments; empty when none
    // ran. Waits up to ten seconds for a run that is still starting.
    QStringList AttendiRegistro() const;
    // True when a run has recorded, without waiting.
    bool Registrato() const;

  private:
    QTemporaryDir Cartella;
    QByteArray PathPrecedente;
};
