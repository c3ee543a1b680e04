/*
 * Builds survey sections from rows of the points table, either one section through every live row
 * at once or one point per pick. The batch path lists the live rows, copies name, coordinates and
 * one elevation per model into memory, lets go of the points table and hands the rows to the
 * section writer. The picking path looks up the point at the picked coordinates, appends and saves
 * one row, then draws a single segment from the row before. The full redraw runs the section check
 * first, so the new trace follows the checked rows and not the picks.
 */
#include "survey/sections/creators/VELSezioniDaPunti.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/Clessidra.h"
#include "foundation/Costanti.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELControlloSezioni.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/sections/store/VELSezioniNuove.h"

namespace {

// The live rows of the points table; false, after telling the user, when it does not open
// or holds none.
bool RighePunti(Tabella& punti, std::vector<int>& righe) {
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    if (!punti.Apri(GlobaliLavoro.CartellaLavori + lavoro + ".vew")) {
        MostraMessaggio(Traduci("Attenzione: impossibile accedere all'archivio dei punti"),
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    // Rows are kept by number: with row 1 of five deleted the list is 0, 2, 3, 4. The numbers mean
    // something only for this open table.
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (!punti.Cancellato(r))
            righe.push_back(r);
    if (righe.empty()) {
        MostraMessaggio(Traduci("Attenzione: l'archivio dei punti è vuoto: nessuna sezione creata"),
                        MB_OK | MB_ICONWARNING);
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
    // A true result guarantees at least one row, so front() and back() exist. With a single live
    // row both names are the same.
    const QString primo = punti.LeggiTesto(righe.front(), "NUM").trimmed();
    const QString ultimo = punti.LeggiTesto(righe.back(), "NUM").trimmed();
    // The section's creation reads the points table again.
    punti.Abbandona();
    QString nome;
    // This name only serves the question. The creation takes no argument and reports the name the
    // writer gives back.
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
    // The order of this list fixes the order of Quote in each row, and the same list opens the
    // writer, so elevation i belongs to model i on both sides.
    const QStringList modelli = LeggiModelliPunti(&punti, lavoro);
    std::vector<RigaSezioneNuova> sezione;
    {
        // The block ends this object's life with the reading loop, before the writer opens and the
        // final message appears.
        FaseAttesa attesa(Traduci("Creazione sezione-profilo dall'archivio dei punti"),
                          int(righe.size()), 1);
        for (size_t i = 0; i < righe.size(); ++i) {
            const int r = righe[i];
            // Progress counts list positions, not table rows: the total is the number of live
            // rows, which a row number can exceed when some are deleted.
            attesa.Avanza(int(i));
            RigaSezioneNuova riga{punti.LeggiTesto(r, "NUM").trimmed(),
                                  punti.LeggiReale(r, "EST"),
                                  punti.LeggiReale(r, "NORD"),
                                  {}};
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
    // A name from Aggiungi is not enough: the section counts as made only when Concludi succeeds
    // too.
    if (nome.isEmpty() || !scrittura.Concludi())
        return QString();
    MostraMessaggio(TraduciFormato("E' stata creata la sezione %s", {nome}),
                    MB_OK | MB_ICONINFORMATION);
    return nome;
}

namespace {

// Both ends lie at elevation 0, since the trace shows the section in plan.
bool TracciaSegmento(double x1, double y1, double x2, double y2) {
    return DisegnaLineaProvvisoria(Bianco, TipoLineaDaLayer, x1, y1, 0, x2, y2, 0);
}

// Appends the point at row `riga` of the points table; false with the table's reason.
bool AppendiPunto(Tabella& sezione, const Tabella& punti, int riga, double est, double nord,
                  QString& errore) {
    const int r = sezione.Aggiungi();
    // The chain stops at the first failure, so a negative row number is never written to.
    bool scritta = r >= 0 &&
                   sezione.ScriviTesto(r, "PUNTOBC", punti.LeggiTesto(riga, "NUM").trimmed()) &&
                   sezione.ScriviReale(r, "EST", est) && sezione.ScriviReale(r, "NORD", nord);
    // The section's own columns drive the loop, so each of its models gets a value even where the
    // points table lacks that column.
    for (const QString& modello : LeggiModelliSezione(&sezione, QString())) {
        if (!scritta)
            break;
        const double quota =
            punti.PosizioneCampo(modello) >= 0 ? punti.LeggiReale(riga, modello) : QuotaSconosciuta;
        scritta = sezione.ScriviReale(r, modello, quota);
    }
    scritta = scritta && sezione.Salva();
    if (!scritta)
        errore = sezione.Errore();
    return scritta;
}

} // namespace

EsitoPresaSezione AggiungiPuntoSezione(Tabella& sezione, const QString& nomeLavoro, double est,
                                       double nord, UltimaPresaSezione& ultima) {
    // Copied before `ultima` is overwritten, because the segment drawn at the end may have to
    // start from the earlier pick.
    const UltimaPresaSezione precedente = ultima;
    ultima = {est, nord, true};
    Tabella punti;
    if (!punti.Apri(GlobaliLavoro.CartellaLavori + nomeLavoro + ".vew")) {
        MostraMessaggio(Traduci("Attenzione: impossibile accedere all'archivio dei punti"),
                        MB_OK | MB_ICONWARNING);
        return EsitoPresaSezione::Ignorata;
    }
    // The pick must be the point itself, in practice its node snapped: compared as numbers,
    // not through a filter text that could round them.
    QString nome;
    const int riga = CercaPuntoPerCoordinate(punti, nome, est, nord);
    if (riga < 0) {
        const int decimali = StatoCAD.PrecisioneCoordinate;
        MostraMessaggio(Traduci("Attenzione: impossibile trovare il punto") + "\n(" +
                            QString::number(est, 'f', decimali) + "," +
                            QString::number(nord, 'f', decimali) + ")",
                        MB_OK | MB_ICONWARNING);
        return EsitoPresaSezione::Ignorata;
    }
    QString errore;
    if (!AppendiPunto(sezione, punti, riga, est, nord, errore)) {
        MostraMessaggio(Traduci("Attenzione: si è verificato un errore durante il "
                                "salvataggio del punto della sezione") +
                            "\n(" + errore + ")",
                        MB_OK | MB_ICONWARNING);
        return EsitoPresaSezione::Fallita;
    }
    const int righe = sezione.ContaRecord();
    // The new row is already counted: with 3 records it is row 2 and its predecessor row 1. A
    // first point has nothing to be joined to.
    if (righe > 1) {
        double x = precedente.Est, y = precedente.Nord;
        const int prima =
            CercaRigaPuntoNormalizzato(punti, sezione.LeggiTesto(righe - 2, "PUNTOBC"));
        if (prima >= 0) {
            x = punti.LeggiReale(prima, "EST");
            y = punti.LeggiReale(prima, "NORD");
        }
        // With neither a table point nor an earlier pick there is no real start, so no segment is
        // drawn; the point still counts as added.
        if (prima >= 0 || precedente.Presente) {
            TracciaSegmento(x, y, est, nord);
            RigeneraListaVisualizzazione();
        }
    }
    return EsitoPresaSezione::Aggiunta;
}

int AggiornaTracciaSezione(Tabella& sezione, const QString& nomeLavoro) {
    QStringList errori;
    // The result is only handed back: saving and redrawing go on whatever it is.
    const int esito = ControllaSezioni(1, nomeLavoro, sezione, errori, true);
    sezione.Salva();
    // Must come before the loop, because the new segments carry the same owner code and would be
    // removed with the old ones.
    EliminaEntitaCodice(CodiceProvvisorio);
    bool primo = true;
    double x = 0, y = 0;
    for (int r = 0; r < sezione.ContaRecord(); ++r) {
        // A skipped row does not break the trace: rows A, blank, B give one segment from A to B.
        if (sezione.Cancellato(r) || sezione.LeggiTesto(r, "PUNTOBC").trimmed().isEmpty())
            continue;
        const double est = sezione.LeggiReale(r, "EST"), nord = sezione.LeggiReale(r, "NORD");
        if (!primo)
            TracciaSegmento(x, y, est, nord);
        primo = false;
        x = est;
        y = nord;
    }
    RigeneraDisegno(true);
    return esito;
}
