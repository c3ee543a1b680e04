#pragma once
// The listings of a job's archives through the text-report markup: the points (this unit),
// the triangles (VELStampaTriangoli.h) and the boundary and break lines (VELStampaContDisc.h).
// All three share one shape and one set of results: 0 printed, 1 the table could not be
// opened, 2 the dialog was cancelled, 3 a listed model column is empty, 4 a read error (the
// user is told the reason; nothing is printed). The lines are built first, complete, and
// only then handed to the print dialog.
#include "platform/ImpostazioniIni.h"

#include <QString>
#include <QStringList>

#include <functional>

class Tabella;

// What "Stampa archivio dei punti" chose: one model, by its display name, and the two print
// options. The dialog keeps ZOV.ini [STAMPE] DecCoord, DecQuote, PuntiQuotaScon and
// StampaInfo itself.
struct SceltaStampaPunti {
    QString Modello;
    bool PuntiQuotaScon = false;
    bool Info = false;
};

// Prints the job's points table. `singolo` != 0: the dialog chooses one model (`modelli`,
// when given, receives it) and the options; 0: `modelli` (all model columns when null or
// empty) with points of unknown elevation printed when `tutti` != 0 and the models' info on.
int StampaArchivioPunti(int singolo, const QString& lavoro, QStringList* modelli, int tutti);

// The report lines of the open points table for the listed model columns, with the decimals
// of ZOV.ini [STAMPE]. False with the reason in `errore` when a field cannot be read.
bool RigheStampaPunti(const Tabella& punti, const QString& lavoro, const QStringList& modelli,
                      bool quotaScon, bool info, QStringList& righe, QString& errore);

// Shared by the three listings.
//
// "Attenzione: impossibile aprire il lavoro <job>" when the table does not open.
bool ApriTabellaStampa(Tabella& tabella, const QString& percorso, const QString& lavoro);
// The end of every listing: unless a listed column is empty after trimming (3, after
// "Attenzione: impossibile accedere ad uno degli strati/modelli specificati"), builds the lines
// with `costruisci` under the hourglass, closes the table and hands them to the print dialog (0,
// the PDF proposed as `nomePdf`), or shows the read error with its reason and prints nothing
// (4).
int ConcludiStampaArchivio(Tabella& tabella, const QStringList& modelli,
                           const std::function<bool(QStringList&, QString&)>& costruisci,
                           const QString& nomePdf);
// The info lines of the listed models, each ending with `coda`: for every row of <job>.vef
// (first brought in line with the points table, `punti` when open, else the job's file) and
// every listed column equal to its CAMPO, NOME with DESCR and DATA when not both empty.
// False with the reason when the model-info table cannot be read.
bool RigheInfoStampa(const Tabella* punti, const QString& lavoro, const QStringList& modelli,
                     const QString& coda, QStringList& righe, QString& errore);
// The field's width in the table's definition; false with the reason when it is missing.
bool LarghezzaCampoStampa(const Tabella& tabella, const QString& campo, int& larghezza,
                          QString& errore);
// A caption of ZOV.ini [EDITAINPUTMANUALE]; the default passes through the dictionary.
QString TitoloColonnaStampa(const QString& chiave, const char* predefinito);
// The captions of the points' fixed columns: number, description, east, north.
QStringList TitoliFissiPunti();

// The listings' choices, ZOV.ini [STAMPE], as the dialogs keep them.
struct ScelteStampaPunti {
    int DecCoord = 3;
    int DecQuote = 3;
    bool PuntiQuotaScon = false;
    bool StampaInfo = false;
};
extern const GruppoImpostazioni<ScelteStampaPunti> ImpostazioniStampaPunti;
// The triangles' listing, and the lines' listing, which keeps no decimals.
struct ScelteStampaTriangoli {
    int TuttiStrati = 0; // 1 one model
    bool Ordinata = false;
    int DecAree = 5;
    int DecQuote = 3;
    bool Info = false;
};
extern const GruppoImpostazioni<ScelteStampaTriangoli> ImpostazioniStampaTriangoli;
extern const GruppoImpostazioni<ScelteStampaTriangoli> ImpostazioniStampaContDisc;
