/*
 * Turns clicks, typed positions and polyline vertices into rows of the current job's points table,
 * and marks each stored point in the drawing. Both commands copy the dialog's choices into the
 * shared `Scelte`, then work through `ArchivioCreaPunti`: open, look up or store, and close. The
 * single-point command opens and closes the tables for each point, while the polyline command
 * holds them open for its whole walk. `PuntiCreati` is reset at each start and set by the first
 * marker; at the end it decides whether a model added for the run is taken away again.
 */
#include "survey/points/VELPunto.h"

#include "cad/input/CADComandiSelezione.h"
#include "cad/input/CADOsnap.h"
#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADSospensione.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/ArchiviLavoro.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELDisegnaPianoQuotato.h"

namespace {

using Punto = ImpostazioniPunto;
// Binds each key of the settings file to its member and default. `Quota` is kept as text, so an
// elevation never entered reads back empty and not as 0.
constexpr CampoImpostazioni<Punto> CampiPunto[] = {
    {"VEL_PUNTO", "Descriz", &Punto::Descrizione, ""},
    {"VEL_PUNTO", "Nota", &Punto::Nota, ""},
    {"VEL_PUNTO", "Quota", &Punto::Quota, ""},
    {"VEL_PUNTO", "TuttiSM", &Punto::TuttiSM, 0},
    {"VEL_PUNTO", "Ripeti", &Punto::Ripeti, false},
    {"VEL_PUNTO", "QuotaOsnap", &Punto::QuotaOsnap, false},
    {"VEL_PUNTO", "CheckContDisc", &Punto::CheckContDisc, false},
    {"VEL_PUNTO", "ContDisc", &Punto::ContDisc, 0},
    {"VEL_PUNTO", "Prefisso", &Punto::Prefisso, ""},
    {"VEL_PUNTO", "Suffisso", &Punto::Suffisso, ""},
};
constexpr GruppoImpostazioni<Punto> GruppoPunto{FileImpostazioniRilievo, CampiPunto};
constexpr int ColorePuntoCreato = 255;
// The object-snap mode bits: node and insert, end; near.
constexpr qint16 BitNodo = 1, BitFine = 2, BitVicino = 128;

// Set whole when a command starts, then changed while it runs: `Nome` moves on to the next free
// name and `Colonna` receives the column of a model added by `Apri`.
SceltePunto Scelte;
bool PuntiCreati = false;
// The job's model display names before this run added its "< Nuovo >" model.
QMap<QString, QString> NomiPrimaDelNuovo;

QString TabellaLavoro(const char* estensione) {
    return GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + QLatin1String(estensione);
}

void AvvisaLavoro() {
    MostraMessaggio(Traduci("Attenzione: impossibile aprire il lavoro"), MB_OK | MB_ICONWARNING);
}

// The job's points and lines tables held while points are stored, with their lookups.
class ArchivioCreaPunti {
  public:
    // The order matters: a new model's column is added first, and only then are the model list and
    // the lookups built, so that they start from the table with its new column. The lines table
    // and its lookup exist only with `conLinee`.
    bool Apri(bool conLinee) {
        if (!Punti.Apri(TabellaLavoro(".vew")) ||
            (conLinee && !Linee.Apri(TabellaLavoro(".vec")))) {
            AvvisaLavoro();
            return false;
        }
        // Runs once in a run: `Colonna` is filled here, so the openings for later points skip it.
        // The display names are saved before the column is added, because `TogliModelloNuovoVuoto`
        // needs them as they were.
        if (!Scelte.TuttiModelli && Scelte.NuovoModello && Scelte.Colonna.isEmpty()) {
            NomiPrimaDelNuovo = LeggiNomiModelliArchivio(GlobaliLavoro.NomeLavoro);
            Scelte.Colonna = ColonnaDestinazione(Punti, VoceNuovoModello());
            if (Scelte.Colonna.isEmpty())
                return false;
        }
        Modelli = LeggiModelliPunti(&Punti, GlobaliLavoro.NomeLavoro);
        Indice.emplace(Punti, Modelli);
        if (conLinee)
            IndiceLinee.emplace(Linee);
        return true;
    }
    void Abbandona() {
        Punti.Abbandona();
        Linee.Abbandona();
    }
    bool Chiudi() {
        bool scritte = Punti.Chiudi();
        // `Linee.Chiudi()` stands on the left of `&&` so that the lines are closed even when
        // closing the points has failed.
        if (Linee.Aperta())
            scritte = Linee.Chiudi() && scritte;
        return scritte;
    }

    QString Nome(double x, double y) {
        const int r = Indice->Cerca(x, y);
        return r >= 0 ? Indice->Nome(r) : Indice->NomeLibero(Scelte.Prefisso, Scelte.Suffisso);
    }

    // Stores the point; `nome` becomes that of the point already there. A name is a key: a
    // new point under a name another point bears is refused, the user told where that one
    // is, and nothing is written.
    bool RegistraPunto(QString& nome, double x, double y, double z) {
        int r = Indice->Cerca(x, y);
        const bool nuovo = r < 0;
        // Only a new position has its name checked. At a known position the name passed in is
        // about to be replaced by the stored one, so it cannot clash.
        if (const int omonimo = nuovo ? Indice->CercaNome(nome) : -1; omonimo >= 0) {
            MostraMessaggio(
                TraduciFormato("Il punto %s esiste già (Est %s, Nord %s): il nuovo punto non è "
                               "stato registrato",
                               {nome.trimmed(),
                                QString::number(Punti.LeggiReale(omonimo, "EST"), 'f', 3),
                                QString::number(Punti.LeggiReale(omonimo, "NORD"), 'f', 3)}),
                MB_OK | MB_ICONWARNING);
            return false;
        }
        // The description is written only for a new point; a reused one keeps its own.
        if (nuovo) {
            r = Indice->Aggiungi(nome, x, y);
            Punti.ScriviTesto(r, "DESCRIZION", Scelte.Descrizione);
        } else {
            nome = Indice->Nome(r);
        }
        // Only the target columns change, and a reused point keeps its elevations in the other
        // models. The note is overwritten even when `Scelte.Nota` is empty.
        for (const QString& modello : Colonne()) {
            Punti.ScriviReale(r, modello, z);
            if (const QString nota = CercaCampoNota(Punti, modello); !nota.isEmpty())
                Punti.ScriviTesto(r, nota, Scelte.Nota);
        }
        return true;
    }

    // Needs `Apri(true)`, since `IndiceLinee` is empty otherwise. Each target model gets its own
    // row, holding the names of the two ends and a copy of their coordinates.
    void RegistraLinea(const QString& a, const QString& b, const std::array<double, 3>& pa,
                       const std::array<double, 3>& pb) {
        const QString tipo = Scelte.Contorno ? QStringLiteral("C") : QStringLiteral("D");
        for (const QString& modello : Colonne()) {
            const int r = IndiceLinee->Scrivi(a, b, modello, tipo);
            const char* campi[] = {"XA", "YA", "ZA", "XB", "YB", "ZB"};
            const double valori[] = {pa[0], pa[1], pa[2], pb[0], pb[1], pb[2]};
            for (int k = 0; k < 6; ++k)
                Linee.ScriviReale(r, campi[k], valori[k]);
        }
    }

  private:
    QStringList Colonne() const {
        return Scelte.TuttiModelli ? Modelli : QStringList{Scelte.Colonna};
    }

    Tabella Punti, Linee;
    QStringList Modelli;
    // Optional because they can be built only on open tables. They are declared after the tables,
    // so they are destroyed before them.
    std::optional<ArchivioPunti> Indice;
    std::optional<ArchivioLinee> IndiceLinee;
};

// The elevation the near snap gives at a point.
double QuotaVicina(double x, double y) {
    // The snap modes are narrowed to the near snap for this one search and then put back, so the
    // user's own choice survives. The position the snap returns in `sx`, `sy` is dropped.
    const qint16 modi = StatoCAD.ModiOsnap;
    StatoCAD.ModiOsnap = BitVicino;
    double sx = x, sy = y, z = 0;
    CercaPuntoOsnap(-1, sx, sy, z, x, y);
    StatoCAD.ModiOsnap = modi;
    return z;
}

// The name is set off from the point so as not to cover it: for a point at (100, 200) the text
// starts at (100.5, 200.5). Setting `PuntiCreati` here is what keeps a newly added model at the
// end of the run.
void SegnaPuntoCreato(const QString& nome, double x, double y, double z) {
    AggiungiPunto(x, y, z, {.Layer = StatoCAD.LayerCorrente, .Colore = ColorePuntoCreato});
    AggiungiTesto(nome, StatoCAD.StileTestoCorrente, {x + 0.5, y + 0.5, 0}, {x + 0.5, y + 2, 0}, 0,
                  1, {.Layer = StatoCAD.LayerCorrente, .Colore = ColorePuntoCreato});
    PuntiCreati = true;
}

// One point of operation 501, stored and marked; false when the table did not open.
bool RegistraESegna(QString nome, double x, double y, double z) {
    // `nome` is a copy because `RegistraPunto` may change it to the name already stored there,
    // which then labels the marker. The marker is drawn only after `Chiudi` has succeeded. On
    // false the callers return without `DopoPunto`, so the command stays active and takes another
    // position.
    ArchivioCreaPunti archivio;
    if (!archivio.Apri(false))
        return false;
    if (!archivio.RegistraPunto(nome, x, y, z)) {
        // The command goes on under the next free name, looked up in the points file that
        // is let go here.
        archivio.Abbandona();
        Scelte.Nome =
            CalcolaNomePunto(Scelte.Prefisso, Scelte.Suffisso, QuotaSconosciuta, QuotaSconosciuta);
        ChiediNuovoPunto();
        return false;
    }
    if (!archivio.Chiudi()) {
        AvvisaLavoro();
        return false;
    }
    SegnaPuntoCreato(nome, x, y, z);
    ScriviCoordinate(x, y, z);
    return true;
}

// The model this run added for "< Nuovo >" goes again, display names and all, when no point
// went into it: a cancelled or failed run leaves the job's models as it found them.
void TogliModelloNuovoVuoto() {
    // An empty `Colonna` means that no opening got as far as adding the model. Clearing it
    // afterwards makes a second call do nothing.
    if (!Scelte.NuovoModello || Scelte.Colonna.isEmpty() || PuntiCreati)
        return;
    TogliModelloNuovo(Scelte.Colonna, NomiPrimaDelNuovo);
    Scelte.Colonna.clear();
}

// Ends the single-point command, whether completed or cancelled. With "Ripeti" the right button or
// Esc is the usual way out, so the offer to show the plan is made on that path, and only when
// points were stored. The plan is drawn last, once the command state has been reset.
void ChiudiCreaPunto(bool annullato) {
    TogliModelloNuovoVuoto();
    if (annullato)
        ScriviMessaggio(Traduci("- Annullato -"));
    UI().SvuotaRigaComando();
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    ImpostaCursoreDisegno();
    DeselezionaTutto(false);
    AggiornaElencoLayer();
    RigeneraDisegno(false);
    if (annullato && PuntiCreati &&
        MostraMessaggio(Traduci("Visualizzare la planimetria con i nuovi punti?"),
                        MB_YESNO | MB_ICONQUESTION) == IDYES)
        DisegnaPianoQuotato(0, 0, 0);
}

// After a point: the next one with "Ripeti", else the command ends.
void DopoPunto() {
    if (!Scelte.Ripeti) {
        ChiudiCreaPunto(false);
        return;
    }
    // The unknown elevation is passed as both coordinates, a position where no point is expected,
    // so that the lookup falls through to the first free name. The table must be closed by now, as
    // `CalcolaNomePunto` opens it for itself.
    Scelte.Nome =
        CalcolaNomePunto(Scelte.Prefisso, Scelte.Suffisso, QuotaSconosciuta, QuotaSconosciuta);
    ChiediNuovoPunto();
}

} // namespace

ImpostazioniPunto LeggiImpostazioniPunto() {
    return GruppoPunto.Leggi();
}

void ScriviImpostazioniPunto(const ImpostazioniPunto& i) {
    ImpostazioniPunto scritte = i;
    scritte.Prefisso = i.Prefisso.trimmed();
    scritte.Suffisso = i.Suffisso.trimmed();
    GruppoPunto.Scrivi(scritte);
}

QString CalcolaNomePunto(const QString& prefisso, const QString& suffisso, double x, double y) {
    Tabella punti;
    if (!punti.Apri(TabellaLavoro(".vew")))
        return QString();
    // No models are passed: only the lookups by position and by name are used here.
    ArchivioPunti archivio(punti, {});
    const int r = archivio.Cerca(x, y);
    const QString nome = r >= 0 ? archivio.Nome(r) : archivio.NomeLibero(prefisso, suffisso);
    return nome;
}

QString NomeDaTesto(const QString& testo) {
    // Trimming comes first because a leading blank would make the first section empty: " 12 PALO"
    // would give "" instead of "12".
    return testo.trimmed().section(' ', 0, 0);
}

void ChiediNuovoPunto() {
    ScriviMessaggio(TraduciFormato("CREA PUNTO: Inserire il Punto %s", {Scelte.Nome}) + " " +
                    (StatoCAD.OrdineCoordinate == 1 ? "(n,e,q)" : "(e,n,q)"));
    UI().SvuotaRigaComando();
}

void AvviaCreaPunto(const SceltePunto& scelte) {
    // A command in progress is cancelled first, while `Scelte` and `PuntiCreati` still hold the
    // values of the earlier run.
    AnnullaComando();
    Scelte = scelte;
    PuntiCreati = false;
    // The node and end bits are added to the user's snap modes and do not replace them.
    StatoCAD.ModiOsnap = qint16(StatoCAD.ModiOsnap | BitNodo | BitFine);
    DeselezionaTutto(false);
    StatoComando.Comando = ComandoCreaPunto;
    StatoComando.Passo = 0;
    ImpostaCursoreDisegno();
    ChiediNuovoPunto();
    ImpostaColoreDisegno(ColorePuntoCreato, StatoCAD.LayerCorrente);
}

void CreaPuntoMouseDown(int x, int y, int pulsante) {
    if (pulsante == PulsanteDestro) {
        ChiudiCreaPunto(true);
        return;
    }
    if (pulsante != PulsanteSinistro)
        return;
    double px = ConvertiXMondo(x), py = ConvertiYMondo(y), pz = 0;
    CercaPuntoOsnap(-1, px, py, pz, px, py);
    // The snap may move the plan position in either case; its elevation counts only with
    // `QuotaOsnap`, otherwise the dialog's value is stored.
    const double z = Scelte.QuotaOsnap ? pz : Scelte.Quota;
    if (!RegistraESegna(NomeDaTesto(Scelte.Nome), px, py, z))
        return;
    DopoPunto();
}

void CreaPuntoKeyDown(int tasto, const QString& rigaComando) {
    if (tasto == TastoEsc) {
        ChiudiCreaPunto(true);
        return;
    }
    if (tasto != TastoInvio)
        return;
    double e = 0, n = 0, q = 0;
    // A text that cannot be read is put back on the command line to be corrected, and the command
    // keeps waiting.
    if (!LeggiPuntoDaTesto(rigaComando.trimmed(), e, n, q)) {
        ScriviMessaggio(Traduci("Punto non valido - Reinserirlo"));
        UI().ProponiRigaComando(rigaComando);
        return;
    }
    double sx = e, sy = n, sz = 0;
    CercaPuntoOsnap(-1, sx, sy, sz, e, n);
    const double z = Scelte.QuotaOsnap ? q : Scelte.Quota;
    if (!RegistraESegna(NomeDaTesto(Scelte.Nome), sx, sy, z))
        return;
    DopoPunto();
}

// Returns the number of vertices stored, reused positions included, or -1 when the tables did not
// open. The tables stay open for the whole walk, so a vertex shared by two polylines is found
// again by its position.
int CreaPuntiSuPolilinee() {
    Clessidra clessidra;
    ArchivioCreaPunti archivio;
    if (!archivio.Apri(Scelte.Linee))
        return -1;
    int creati = 0;
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    // The length is fixed before the walk because markers are added to the drawing during it;
    // entries appended meanwhile are not visited.
    const size_t righe = lista.size();
    for (size_t riga = 0; riga < righe; ++riga) {
        // A polyline is a heading record, role 'E' and type 'O', followed by one 'C' record for
        // each vertex. The vertices end at the first record of another role.
        const InfoEntita& testa = *lista[riga];
        if (testa.Ruolo != 'E' || testa.Tipo != 'O' || testa.MarcaSelezione <= 0)
            continue;
        QString primo, precedente;
        std::array<double, 3> inizio{}, prima{};
        for (size_t v = riga + 1; v < righe && lista[v]->Ruolo == 'C'; ++v) {
            // A near snap on a vertex of the polyline itself never moves it: only its
            // elevation can come from the snap, and is asked for only when wanted.
            const double x = lista[v]->X1, y = lista[v]->Y1;
            std::array<double, 3> punto{x, y, Scelte.Quota};
            if (Scelte.QuotaOsnap)
                punto[2] = QuotaVicina(x, y);
            QString nome;
            // A vertex exactly on the first one closes the outline: it takes the first name and
            // elevation and is not stored again, but its line is still written. A square given as
            // five vertices makes four points and four lines. The test on `v` is needed because
            // `inizio` begins as zeros, which a polyline starting at (0, 0) would match with no
            // name yet.
            if (v > riga + 1 && x == inizio[0] && y == inizio[1]) {
                nome = primo;
                punto[2] = inizio[2];
            } else {
                // The name is either the one already at this position or a free one, so
                // `RegistraPunto` has no clash to refuse and its result is not tested.
                nome = archivio.Nome(x, y);
                archivio.RegistraPunto(nome, x, y, punto[2]);
                SegnaPuntoCreato(nome, x, y, punto[2]);
                ++creati;
            }
            // The first vertex has nothing before it and is only remembered; from the second on,
            // each line joins the previous vertex to this one.
            if (v == riga + 1)
                primo = nome, inizio = punto;
            else if (Scelte.Linee)
                archivio.RegistraLinea(precedente, nome, prima, punto);
            precedente = nome, prima = punto;
        }
    }
    if (!archivio.Chiudi())
        AvvisaLavoro();
    TogliModelloNuovoVuoto();
    if (creati == 0)
        MostraMessaggio(Traduci("ATTENZIONE: le entità selezionate non sono polilinee!"),
                        MB_OK | MB_ICONWARNING);
    return creati;
}

namespace {

// The selection is cleared only after the walk, which recognises its polylines by their selection
// marks. A result of -1 is shown as 0 points.
void EseguiPuntiSuPolilinee() {
    ScriviMessaggio(TraduciFormato("CREA PUNTI SU POLILINEE: %s entità selezionate",
                                   {QString::number(StatoCAD.ContatoreSelezionati)}));
    const int creati = CreaPuntiSuPolilinee();
    DeselezionaTutto(false);
    RigeneraDisegno(false);
    ScriviMessaggio(TraduciFormato("CREA PUNTI SU POLILINEE: %s punti aggiunti",
                                   {QString::number(std::max(creati, 0))}));
    StatoCAD.ContatoreSelezionati = 0;
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
}

} // namespace

// `Scelte` must be set before the call, since `AvviaSuSelezione` may run the work at once on an
// existing selection.
void AvviaCreaPuntiSuPolilinee(const SceltePunto& scelte) {
    Scelte = scelte;
    PuntiCreati = false;
    AvviaSuSelezione(ComandoPuntiSuPolilinea, "CREA PUNTI SU POLILINEE: Selezionare le polilinee",
                     EseguiPuntiSuPolilinee);
}

void ConcludiCreaPuntiSuPolilinee(int) {
    EseguiPuntiSuPolilinee();
}
