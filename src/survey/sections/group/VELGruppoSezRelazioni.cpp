/*
 * Runs the volume or area calculation on the current job's section group and turns the resulting
 * table into report lines for a text file, a print layout and the drawing. The calculation asks
 * for its settings, finds the two model columns, has the table compiled, shows it and then passes
 * it to the chosen outputs. All of these read the same table file, so it has to be compiled first.
 * The drawing comes later, through a command that waits for a start point, and its writer reads
 * the settings and the table again. Mode 1 selects the volume layout throughout; the area layout
 * is the other branch.
 */
#include "survey/sections/group/VELGruppoSezRelazioni.h"

#include "cad/input/CADInputPunti.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "print/FormatoRapportoTesto.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/BrowseDB.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/sections/computations/VELGruppoSezCalcAreaVolume.h"
#include "survey/sections/computations/VELSezioniArea.h"
#include "survey/sections/drawing/VELSezioniAreaDisegno.h"

namespace {

// Tells what failed, when there is anything to tell; the code.
int Rifiuta(const RisultatoGruppoSez& esito) {
    if (const QString messaggio = MessaggioGruppoSez(esito); !messaggio.isEmpty())
        MostraMessaggio(messaggio, MB_OK | MB_ICONWARNING);
    return esito.Esito;
}

// The fields of each layout, in the order of the columns.
const QStringList CampiVolumi{"NOMESEZ", "DISTANZA", "AR_SCAVO", "AR_RIP", "VOL_SCAVO", "VOL_RIP"};
// The header and row builders treat position 0 as the label and pad the rest from position 1 on.
// The title lists are matched to these fields by index, so adding or moving a field means changing
// the titles in the same way.
const QStringList CampiAree{"EXP", "SCAVO", "RIPORTO", "AREA"};

// Headers and rows both take their column width from the table's structure, which is what keeps
// them aligned. The position is tested before it is used as an index, because it is negative for a
// field the table lacks; such a field gets width 0.
int Larghezza(const Tabella& t, const QString& campo) {
    const int posizione = t.PosizioneCampo(campo);
    return posizione < 0 ? 0 : t.Struttura()[posizione].Larghezza;
}

QString Destra(const Tabella& t, int riga, const QString& campo) {
    return RiempiASinistra(t.LeggiTesto(riga, campo), Larghezza(t, campo), u' ');
}
QString Sinistra(const Tabella& t, int riga, const QString& campo) {
    return RiempiADestra(t.LeggiTesto(riga, campo), Larghezza(t, campo), u' ');
}

QString TitoloLavoro(const QString& lavoro) {
    return TraduciFormato("Gruppo di sezioni del lavoro %s", {lavoro});
}
QString TitoloModelli(int modo, const QString& nome1, const QString& nome2) {
    return TraduciFormato(modo == 1 ? "Calcolo volume tra %s e %s"
                                    : "Calcolo aree sezioni tra %s e %s",
                          {nome1, nome2});
}

// The header of the text file (and of the volumes in the drawing): the first column centred,
// the others right-aligned, each in its field's width.
QString Intestazione(const Tabella& t, const QStringList& campi, const QStringList& titoli) {
    // The loop below runs over the fields and indexes the titles, so there must be at least one
    // title for each field.
    QStringList celle{CentraTesto(Traduci(titoli[0]), Larghezza(t, campi[0]), u' ')};
    for (qsizetype i = 1; i < campi.size(); ++i)
        celle.append(RiempiASinistra(Traduci(titoli[i]), Larghezza(t, campi[i]), u' '));
    return celle.join(u' ');
}
QString IntestazioneFile(const Tabella& t, int modo) {
    return modo == 1
               ? Intestazione(t, CampiVolumi,
                              {"Nome Sezione", "Distanza", "Area Scavo", "Area Riporto",
                               "Vol. Scavo", "Vol. Riporto"})
               : Intestazione(t, CampiAree, {"Espressione", "Area Scavo", "Area Riporto", "Area"});
}

// A row of the text file: the first field left-aligned, the numbers right-aligned.
QString RigaFile(const Tabella& t, int riga, const QStringList& campi) {
    QStringList celle{Sinistra(t, riga, campi[0])};
    for (qsizetype i = 1; i < campi.size(); ++i)
        celle.append(Destra(t, riga, campi[i]));
    return celle.join(u' ');
}

// A volume row in the drawing: the names right-aligned and the distance left-aligned.
QString RigaDisegnoVolumi(const Tabella& t, int riga) {
    QStringList celle{Destra(t, riga, "NOMESEZ"), Sinistra(t, riga, "DISTANZA")};
    // Starts at 2 because the name and the distance are already placed, each with its own
    // alignment. Every cell still fills its field's width, so the columns stay under the header.
    for (qsizetype i = 2; i < CampiVolumi.size(); ++i)
        celle.append(Destra(t, riga, CampiVolumi[i]));
    return celle.join(u' ');
}

void DisegnaRelazione(int modo, double x, double y) {
    // The drawing command supplies only a point, so the settings, the table and the model names
    // are all obtained again here.
    const ImpostazioniGruppoSezCalcola imp = LeggiImpostazioniGruppoSezCalcola();
    Tabella t;
    double h = 0, d = 0;
    if (!ApriRelazioneDisegno(FileVolumeGruppoSez(), imp, DenominatoreScalaGruppoSez(imp.Scala), t,
                              h, d))
        return;
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    const QString nome1 = LeggiNomeModello(lavoro, imp.Q1),
                  nome2 = LeggiNomeModello(lavoro, imp.Q2);
    // Volumes share the text file's header, while areas have shorter titles in the drawing; both
    // use the same field widths.
    const QString intestazione =
        modo == 1 ? IntestazioneFile(t, 1)
                  : Intestazione(t, CampiAree, {"Espressione", "Scavo", "Riporto", "Area"});
    QList<LineaRelazione> linee{{CentraTitolo(TitoloLavoro(lavoro), 80)},
                                {CentraTitolo(TitoloModelli(modo, nome1, nome2), 80), 3},
                                {intestazione, 2}};
    for (int r = 0; r < t.ContaRecord(); ++r)
        linee.append({modo == 1 ? RigaDisegnoVolumi(t, r) : RigaFile(t, r, CampiAree)});
    DisegnaLineeRelazione(linee, x, y, h, d);
}

void AvviaRelazioneVolumi() {
    AvviaComandoDisegno(
        ComandoVolumiGruppoSez,
        RichiestaPunto("GRUPPO SEZIONI - CALCOLO VOLUME: Inserire il punto iniziale del dxf"));
}
void AvviaRelazioneAree() {
    AvviaComandoDisegno(
        ComandoAreeGruppoSez,
        RichiestaPunto("GRUPPO SEZIONI - CALCOLO AREE: Inserire il punto iniziale del dxf"));
}

// What the reports' lines are titled with.
struct TitoliGruppo {
    // 1 means volumes; the line builders lay out any other value as areas.
    int Modo;
    QString Lavoro, Nome1, Nome2;
};

// One pair of mouse and key handlers serves both reports, so the writer is picked from the command
// now active. Any command other than the volumes one gets the area writer.
ScrittoreRelazione ScrittoreCorrente() {
    return StatoComando.Comando == ComandoVolumiGruppoSez ? DisegnaRelazioneVolumiGruppoSez
                                                          : DisegnaRelazioneAreeGruppoSez;
}

} // namespace

QStringList RigheFileGruppoSez(const Tabella& t, int modo, const QString& lavoro,
                               const QString& nome1, const QString& nome2) {
    const QString cinque(5, u' ');
    // Six lines come before the data: two titles, two blank lines, the column header and one more
    // blank line. The first table row is therefore at index 6 of the list.
    QStringList righe{CentraTitolo(TitoloLavoro(lavoro), 80),
                      CentraTitolo(TitoloModelli(modo, nome1, nome2), 80),
                      cinque,
                      cinque,
                      IntestazioneFile(t, modo),
                      cinque};
    const QStringList& campi = modo == 1 ? CampiVolumi : CampiAree;
    for (int r = 0; r < t.ContaRecord(); ++r)
        righe.append(RigaFile(t, r, campi));
    return righe;
}

QStringList RigheStampaGruppoSez(const Tabella& t, int modo, const QString& lavoro,
                                 const QString& nome1, const QString& nome2) {
    const QString s = SeparatoreRapporto;
    const QStringList& campi = modo == 1 ? CampiVolumi : CampiAree;
    const QStringList titoli = modo == 1 ? QStringList{"Nome;Sezione", "Distanza",   "Area;Scavo",
                                                       "Area;Riporto", "Vol.;Scavo", "Vol.;Riporto"}
                                         : QStringList{"Espressione", "Scavo", "Riporto", "Area"};
    // The print lines open with a record giving the number of columns, 6 for volumes or 4 for
    // areas, followed by one record per column. Both counts come from the field list, so they
    // cannot disagree.
    QStringList righe{s + 'S' + s + QString::number(campi.size()) + s};
    // Columns are numbered from 1 here, so field 0 becomes column 1.
    for (qsizetype i = 0; i < campi.size(); ++i)
        righe.append(s + 'C' + s + QString::number(i + 1) + s + Traduci(titoli[i]) + s +
                     QString::number(Larghezza(t, campi[i])) + s + (i == 0 ? 'S' : 'D') + s +
                     QStringLiteral("0000") + s);
    // Both titles share this suffix and each adds its own last value, 1.5 for the job and 1.3 for
    // the models.
    const QString formato = s + 'C' + s + '1' + s + '0' + s + '0' + s + '0' + s;
    righe << TitoloLavoro(lavoro) + formato + "1.5" + s
          << TitoloModelli(modo, nome1, nome2) + formato + "1.3" + s;
    const QString cinque(5, u' ');
    righe << cinque;
    if (modo == 1)
        righe << cinque;
    for (int r = 0; r < t.ContaRecord(); ++r) {
        // Only the area layout has an EXP field, so volume rows go straight to the column form
        // below.
        if (modo != 1) {
            // A section's header prints as a plain line, the blank row after it as blanks.
            const QString exp = t.LeggiTesto(r, "EXP").trimmed();
            // An EXP such as "- ABC" is added alone, without separators, and its numeric fields
            // are left out.
            if (exp.startsWith(QStringLiteral("- "))) {
                righe << exp;
                continue;
            }
            if (exp.isEmpty()) {
                righe << QString(17, u' ');
                continue;
            }
        }
        // Each value has a separator in front of it, the first included: two values A and B give
        // separator, A, separator, B. That leading separator is what sets a column row apart from
        // the plain lines above.
        QString riga;
        for (const QString& campo : campi)
            riga += s + t.LeggiTesto(r, campo);
        righe << riga;
    }
    return righe;
}

void EseguiUsciteGruppoSez(int modo, const ImpostazioniGruppoSezCalcola& scelta,
                           const QString& nome1, const QString& nome2) {
    // The two callbacks capture nothing and receive these titles through the untyped context
    // pointer, so their casts must name this same type. The object is local, so the pointer is
    // valid only until this function returns.
    const TitoliGruppo titoli{modo, GlobaliLavoro.NomeLavoro, nome1, nome2};
    // The drawing command starts only when this call returns true, and it is not given these
    // titles.
    if (EseguiUsciteRelazione(
            scelta, FileVolumeGruppoSez(), FileRelazioneGruppoSez(modo), false,
            [](const Tabella& t, const void* contesto) {
                const auto& c = *static_cast<const TitoliGruppo*>(contesto);
                return RigheFileGruppoSez(t, c.Modo, c.Lavoro, c.Nome1, c.Nome2);
            },
            [](const Tabella& t, const void* contesto) {
                const auto& c = *static_cast<const TitoliGruppo*>(contesto);
                return RigheStampaGruppoSez(t, c.Modo, c.Lavoro, c.Nome1, c.Nome2);
            },
            &titoli))
        (modo == 1 ? AvviaRelazioneVolumi : AvviaRelazioneAree)();
}

void DisegnaRelazioneVolumiGruppoSez(double x, double y) {
    DisegnaRelazione(1, x, y);
}

void DisegnaRelazioneAreeGruppoSez(double x, double y) {
    DisegnaRelazione(2, x, y);
}

void AreaVolumeGruppoSezMouseDown(int x, int y, int pulsante) {
    PassoRelazioneMouseDown(x, y, pulsante, ScrittoreCorrente());
}

void AreaVolumeGruppoSezKeyDown(int tasto, const QString& rigaComando) {
    PassoRelazioneKeyDown(tasto, rigaComando, ScrittoreCorrente());
}

int CalcolaAreaVolumeGruppoSez(int modo) {
    ImpostazioniGruppoSezCalcola scelta = LeggiImpostazioniGruppoSezCalcola();
    // A dismissed dialog ends the run before anything is looked up or compiled.
    if (!ServiziRilievo.DialogoGruppoSezCalcola(modo, scelta))
        return GruppoSezAnnullato;
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    // The model is looked up trimmed and in upper case, so " abc " is searched as "ABC". Model 1
    // is checked first: when both are missing, only the first is reported.
    const QString campo1 = CercaCampoModello(nullptr, lavoro, scelta.Q1.trimmed().toUpper());
    if (campo1.isEmpty())
        return Rifiuta({GruppoSezModello1Inesistente});
    const QString campo2 = CercaCampoModello(nullptr, lavoro, scelta.Q2.trimmed().toUpper());
    if (campo2.isEmpty())
        return Rifiuta({GruppoSezModello2Inesistente});
    const RisultatoGruppoSez esito = CompilaTabellaGruppoSez(modo, campo1, campo2);
    if (esito.Esito != GruppoSezEseguito)
        return Rifiuta(esito);
    // A notice does not stop the run: the calculation has succeeded by now, and the table and the
    // outputs still follow.
    if (const QString avviso = AvvisoGruppoSez(esito); !avviso.isEmpty())
        MostraMessaggio(avviso, MB_OK | MB_ICONWARNING);
    // The titles use the names read back for the columns found, not the text held in the settings.
    const QString nome1 = LeggiNomeModello(lavoro, campo1),
                  nome2 = LeggiNomeModello(lavoro, campo2);
    VisualizzaTabella(FileVolumeGruppoSez(),
                      TraduciFormato(modo == 1
                                         ? "Gruppo di sezioni del lavoro %s - Calcolo volumi"
                                         : "Gruppo di sezioni del lavoro %s - Calcolo aree sezioni",
                                     {lavoro}));
    EseguiUsciteGruppoSez(modo, scelta, nome1, nome2);
    return GruppoSezEseguito;
}
