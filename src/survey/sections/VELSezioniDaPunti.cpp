/*
 * Makes a section through the live rows of the current job's points table, either after a Yes/No
 * question or directly. The question reads the table just to name the first and last point and
 * lets it go; the creation opens it again and collects the rows afresh, with one elevation per
 * model at each point. The table is released before the section writer opens.
 */
#include "survey/sections/VELSezioniDaPunti.h"

#include "foundation/FinestraAttesa.h"
#include "foundation/FunzioniVarie.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VARFinG.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/sections/VELSezioniNuove.h"

namespace {

// The live rows of the points table; false, after telling the user, when it does not open
// or holds none.
bool RighePunti(Tabella& punti, std::vector<int>& righe) {
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    if (!punti.Apri(GlobaliLavoro.CartellaLavori + lavoro + ".vew")) {
        MostraMessaggioAvviso(Traduci("Attenzione: impossibile accedere all'archivio dei punti"),
                              0);
        return false;
    }
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (!punti.Cancellato(r))
            righe.push_back(r);
    if (righe.empty()) {
        // Released here because the callers simply return on false; on true the table is still
        // open and they must release it.
        punti.Abbandona();
        MostraMessaggioAvviso(
            Traduci("Attenzione: l'archivio dei punti è vuoto: nessuna sezione creata"), 0);
        return false;
    }
    return true;
}

} // namespace

void AvviaSezioneProfiloDaArchivioPunti() {
    Tabella punti;
    std::vector<int> righe;
    if (!RighePunti(punti, righe))
        return;
    const QString primo = punti.LeggiTesto(righe.front(), "NUM").trimmed();
    const QString ultimo = punti.LeggiTesto(righe.back(), "NUM").trimmed();
    punti.Abbandona();
    QString nome;
    // This name serves the question alone: the creation is not given it and takes its own from
    // Aggiungi.
    CercaNomeSezioneLibero(GlobaliLavoro.CartellaLavori, GlobaliLavoro.NomeLavoro, nome);
    if (nome.isEmpty())
        return;
    if (MostraMessaggio(TraduciFormato("Verrà creata la sezione %s\ndal punto %s al punto %s",
                                       {nome, primo, ultimo}),
                        MB_YESNO | MB_ICONQUESTION) == IDYES)
        CreaSezioneProfiloDaArchivioPunti();
}

QString CreaSezioneProfiloDaArchivioPunti() {
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    Tabella punti;
    std::vector<int> righe;
    if (!RighePunti(punti, righe))
        return QString();
    Clessidra clessidra;
    const QStringList modelli = LeggiModelliPunti(&punti, lavoro);
    std::vector<RigaSezioneNuova> sezione;
    {
        // The enclosing block ends this wait phase before the writing starts.
        FaseAttesa attesa(Traduci("Creazione sezione-profilo dall'archivio dei punti"),
                          int(righe.size()), 1);
        for (size_t i = 0; i < righe.size(); ++i) {
            const int r = righe[i];
            attesa.Avanza(int(i));
            RigaSezioneNuova riga{punti.LeggiTesto(r, "NUM").trimmed(),
                                  punti.LeggiReale(r, "EST"),
                                  punti.LeggiReale(r, "NORD"),
                                  {}};
            // Quote follows the order of modelli, the same list passed to scrittura.Apri, so
            // elevation i belongs to model i.
            for (const QString& modello : modelli)
                riga.Quote.push_back(punti.LeggiReale(r, modello));
            sezione.push_back(std::move(riga));
        }
    }
    // The section check reads the points table again by name.
    punti.Abbandona();
    ScritturaSezioniNuove scrittura;
    if (!scrittura.Apri(lavoro, modelli))
        return QString();
    const QString nome = scrittura.Aggiungi(sezione, "AP", 0, 1);
    // Both steps must succeed: a name from Aggiungi followed by a failed Concludi still counts as
    // nothing made.
    if (nome.isEmpty() || !scrittura.Concludi())
        return QString();
    MostraMessaggio(TraduciFormato("E' stata creata la sezione %s", {nome}),
                    MB_OK | MB_ICONINFORMATION);
    return nome;
}
