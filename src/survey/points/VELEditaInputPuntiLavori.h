#pragma once
// The imports of points from the jobs of other programs (the points editor's pages of Tags
// 11 and 20, without their widgets): the field book of the family's cadastral program (a
// dBase table *.nbw of station and observed-point lines, in local or absolute coordinates,
// with its lines 7 in the table .nb7 beside it), and a job of the program's previous major
// version (a dBase table BC*.vml with a current and a project elevation, its boundary and
// break lines in CT*.vml). A failing import puts the job back as it was at Importa. The points
// imported with the unknown elevation and the notes longer than their column are counted and
// listed in the account at the end (VELResocontoImportazione.h).
#include "platform/ImpostazioniIni.h"

#include <QString>

class Tabella;

struct RichiestaInputCatasto {
    QString Cartella; // ending with "/"
    QString File;
    bool CancellaDati = false;
    QString Strato; // the display name of an existing model; empty: a new model
    bool Assolute = false;
    bool PuntiStazione = true;
    bool NotaInQuota = true;
    bool Linee7 = false;
    bool SovrascriviLinee = false;
    bool EliminaDoppi = true;
    bool AggDBInfo = true;
};

struct RichiestaInputVersionePrec {
    QString Cartella; // ending with "/"
    QString File;
    bool CancellaDati = false;
    bool QuotaAttuale = true;
    QString StratoAttuale; // display name; empty: a new model
    bool QuotaProgetto = false;
    QString StratoProgetto;
    bool Contorni = false;
    bool SovrascriviContorni = false;
    bool AggDBInfo = true;
};

// The choices an import keeps for the next one, ZOV.ini [INPUTNORBA] and [INPUTVELMAR]. The
// cadastral folder's key is the part: "DirCatasto8" is the one the import writes.
extern const GruppoImpostazioni<RichiestaInputCatasto> ImpostazioniInputCatasto;
extern const GruppoImpostazioni<RichiestaInputVersionePrec> ImpostazioniInputVersionePrec;

struct RisultatoInputLavoro {
    bool Modificato = false;
    int Punti = 0, Linee = 0;
};

// The lines table of a previous-version job: "CT", the third to fifth characters of its file
// name, ".vml", in its folder.
QString FileContorniVersionePrec(const QString& cartella, const QString& file);

RisultatoInputLavoro ImportaLavoroCatasto(Tabella& punti, const RichiestaInputCatasto& richiesta);
RisultatoInputLavoro ImportaLavoroVersionePrec(Tabella& punti,
                                               const RichiestaInputVersionePrec& richiesta);
