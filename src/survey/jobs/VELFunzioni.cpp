#include "survey/jobs/VELFunzioni.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

TGlobaliLavoro GlobaliLavoro;

QString FileImpostazioniRilievo() {
    return StatoCAD.CartellaProgramma + StatoCAD.FileImpostazioniRilievo;
}

void CaricaColoriContDisc() {
    const FileIni ini(FileImpostazioniRilievo());
    GlobaliLavoro.ColoreContorni = ini.LeggiIntero("COLORI", "Contorn", 255);
    GlobaliLavoro.ColoreDiscontinuita = ini.LeggiIntero("COLORI", "Discont", 65280);
}

void CercaDisegnoLavoro() {
    GlobaliLavoro.FileDisegnoLavoro.clear();
    const QString lavoro = GlobaliLavoro.NomeLavoro.trimmed();
    if (lavoro.isEmpty() || lavoro == "?")
        return;
    const QDir cartella(RisolviPercorso(StatoCAD.CartellaDisegni));
    QFileInfoList candidati;
    for (const QFileInfo& info : cartella.entryInfoList(QDir::Files)) {
        const QString nome = info.fileName();
        const QString atteso = "_" + lavoro + ".DXF";
        if (nome.size() == atteso.size() + 2 &&
            nome.mid(2).compare(atteso, Qt::CaseInsensitive) == 0)
            candidati.append(info);
    }
    std::stable_sort(
        candidati.begin(), candidati.end(),
        [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
    if (!candidati.isEmpty())
        GlobaliLavoro.FileDisegnoLavoro = candidati.first().filePath();
}

bool AggiornaStrutturaArchivi() {
    // No older archive layout exists for this edition: the tables are always created
    // with the present structure.
    return false;
}
