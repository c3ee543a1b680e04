/*
 * Checks boundary and break lines against the points they join, and deletes lines whose ends are
 * equal or unknown. ControllaContDisc supplies callbacks to ControllaRigheConPunti, which walks
 * the rows: ControllaEstremi reports problems and queues the code and coordinates of each row,
 * then ConfrontaLinee judges pairs of lines if the rows gave no problem. The callbacks share the
 * field positions and the list of lines, both local to ControllaContDisc. The deleting functions
 * work on the tables directly and do not use the check's codes.
 */
#include "survey/jobs/VELControlloContDisc.h"

#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELControlloDati.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <optional>

namespace {

QString Linea(int riga) {
    return QString::number(Tabella::Recno(riga));
}

// Column 0 is the field of the point's name and columns 1 to 3 its X, Y and Z; the rows follow
// Lettere, so index k means the same end in both.
constexpr const char* CampiEstremi[2][4] = {{"PA", "XA", "YA", "ZA"}, {"PB", "XB", "YB", "ZB"}};
constexpr const char* Lettere[2] = {"A", "B"};

// The positions of the fields the check reads and rewrites.
struct CampiLinee {
    int Estremi[2][4];
    int Quota, Tipo;

    // CampoControllo throws when a field is missing, so a constructed object holds only valid
    // positions.
    explicit CampiLinee(const Tabella& t)
        : Quota(CampoControllo(t, "QUOTA")), Tipo(CampoControllo(t, "TPL")) {
        for (int k = 0; k < 2; ++k)
            for (int c = 0; c < 4; ++c)
                Estremi[k][c] = CampoControllo(t, CampiEstremi[k][c]);
    }
};

// A line for the lines pass: its western end first (PA on equal X).
struct InfoCont {
    std::array<VerticeControllo, 2> E;

    // With A at X 10 and B at X 4 the order becomes B, A. The strict comparison keeps A first on
    // equal X. Nomi follows this order too, so a message may name PB before PA.
    explicit InfoCont(const std::array<VerticeControllo, 2>& ab)
        : E(ab[1].X < ab[0].X ? std::array{ab[1], ab[0]} : ab) {}

    RettangoloPiano Scatola() const {
        return RettangoloPiano::DaPunti(E[0].X, E[0].Y, E[1].X, E[1].Y);
    }
    QString Nomi() const { return E[0].Nome + "," + E[1].Nome; }
    // The point is farther than the tolerance from each end, in X or in Y.
    bool LontanoDaiCapi(double x, double y) const {
        // Both ends must be far, but for each end one axis is enough: a point 5 east of one end
        // and exactly on the other is not away from the ends.
        return std::all_of(E.begin(), E.end(), [&](const VerticeControllo& v) {
            return std::abs(x - v.X) > TolleranzaGeometrica ||
                   std::abs(y - v.Y) > TolleranzaGeometrica;
        });
    }
};

// The pair test of the lines pass: the message of the first that holds, empty when none.
QString ConfrontaLinee(const InfoCont& i, const InfoCont& j, QString& codice) {
    const auto& a = i.E;
    const auto& b = j.E;
    // Coincidence is tested before crossing, so a pair that meets both conditions gets code "5".
    // Either equal names or equal coordinates will do. The model is not compared here because
    // PassoCoppie only passes pairs of the same one.
    if (ConfrontaLineeNomi(a[0].Nome, a[1].Nome, b[0].Nome, b[1].Nome) ||
        ConfrontaLineeCoordinate(a[0].X, a[0].Y, a[0].Z, a[1].X, a[1].Y, a[1].Z, b[0].X, b[0].Y,
                                 b[0].Z, b[1].X, b[1].Y, b[1].Z)) {
        codice = "5";
        return QStringLiteral("Contorni/Discontinuità coincidenti alle linee %s e %s");
    }
    double x = 0, y = 0, xq = 0, yq = 0;
    // Only the ends of the first line are excluded, not those of the second. The first is the one
    // whose box starts farther west, as PassoCoppie sorts the entries by MinX.
    if (CalcolaIncrocioSegmentiDTM(x, y, xq, a[0].X, a[0].Y, a[1].X, a[1].Y, b[0].X, b[0].Y, b[1].X,
                                   b[1].Y, yq) > 0 &&
        i.LontanoDaiCapi(x, y)) {
        codice = "6";
        return QStringLiteral("Contorni/Discontinuità intersecanti alle linee %s e %s");
    }
    return QString();
}

// One line of the points pass, brought in step with its points.
void ControllaEstremi(const Tabella& t, const CampiLinee& campi, ControlloDati& controllo,
                      const PuntiControllo& punti, int riga, ScrittureRighe& scritture,
                      std::vector<VoceCoppie>* voci, std::vector<InfoCont>& info) {
    // The tests below do not exclude one another: each adds its own message to the count, while
    // codice keeps only the last code set. Their order therefore decides what TMP shows, with "7"
    // prevailing over "1", then "3", "4" and "2".
    QString modello = NomeNormalizzato(t.LeggiTesto(riga, campi.Quota));
    const int campoModello = punti.CampoModello(modello);
    QString tipo = NomeNormalizzato(t.LeggiTesto(riga, campi.Tipo));
    std::array<VerticeControllo, 2> e;
    for (int k = 0; k < 2; ++k)
        e[k].Nome = NomeNormalizzato(t.LeggiTesto(riga, campi.Estremi[k][0]));
    QString codice;
    if (campoModello < 0) {
        controllo.Segnala(tipo == "C" ? "Contorno riferito ad uno Strato/Modello (%s) "
                                        "inesistente alla linea %s"
                                      : "Discontinuità riferita ad uno Strato/Modello (%s) "
                                        "inesistente alla linea %s",
                          {modello, Linea(riga)});
        codice = "2";
        modello.clear();
    }
    if (tipo != "C" && tipo != "D") {
        controllo.Segnala("Contorno/Discontinuità non corretto alla linea %s", {Linea(riga)});
        codice = "4";
        tipo.clear();
    }
    if (e[0].Nome == e[1].Nome) {
        controllo.Segnala(tipo == "C" ? "Contorno con punti uguali alla linea %s"
                                      : "Discontinuità con punti uguali alla linea %s",
                          {Linea(riga)});
        codice = "3";
    }
    // Both ends are looked up even if the first is unknown. LeggiVertice resets the vertex before
    // searching, so an unknown point leaves 0, 0 and the unknown elevation. A negative
    // campoModello still gives X and Y but no elevation, which is why a line reported with "2"
    // ends up with "7".
    for (int k = 0; k < 2; ++k)
        if (!punti.LeggiVertice(e[k].Nome, campoModello, e[k])) {
            controllo.Segnala("Contorno/Discontinuità con Punto %s (%s) sconosciuto alla "
                              "linea %s",
                              {Lettere[k], e[k].Nome, Linea(riga)});
            codice = "1";
        }
    if (!QuotaConosciuta(e[0].Z) || !QuotaConosciuta(e[1].Z)) {
        controllo.Segnala("Contorno/Discontinuità con punti a quota sconosciuta alla linea %s",
                          {Linea(riga)});
        codice = "7";
    }
    // The order must match the list of written fields that ControllaContDisc returns, since values
    // and fields are paired by position.
    const double valori[6] = {e[0].X, e[0].Y, e[0].Z, e[1].X, e[1].Y, e[1].Z};
    // A line without problems gets a blank rather than 0: ScrittureRighe takes 0 for a row not
    // visited and skips it, which would leave an old code in TMP. Nothing reaches the table until
    // Scrivi runs.
    scritture.Imposta(riga, codice.isEmpty() ? ' ' : codice[0].toLatin1(), valori);
    if (!voci)
        return;
    // The entry keeps the line's index in info because PassoCoppie sorts voci, not info. Lines
    // with problems are added as well, but then the pairs are not compared.
    const InfoCont& nuova = info.emplace_back(e);
    voci->push_back({int(info.size()) - 1, riga, campoModello, nuova.Scatola()});
}

} // namespace

int ControllaContDisc(const QString& nomeLavoro, Tabella& linee, bool tutte, QStringList& errori,
                      const PuntiLetti* punti) {
    std::vector<InfoCont> info;
    if (tutte)
        info.reserve(size_t(linee.ContaRecord()));
    // Filled by the preparation callback, not here, so that a missing field throws inside the try
    // of ControllaRigheConPunti and becomes result -2 with its messages. The callbacks hold info
    // and campi by reference, so both must outlive that call.
    std::optional<CampiLinee> campi;
    DescrizioneControllo d{
        "Impossibile controllare i contorni/discontinuità!",
        "Caricamento punti contorni/discontinuità...",
        "Contorni/Discontinuità controllati: %s",
        "Controllo punti contorni/discontinuità...",
        "Controllo linee contorno/discontinuità...",
        "Attenzione: errore non previsto durante il controllo dei contorni/discontinuità",
        "Non è possibile completare il controllo dei punti",
        {"PA", "PB"},
        [&](const Tabella& tabella) { campi.emplace(tabella); },
        [&](ControlloDati& controllo, const PuntiControllo& punti, int riga,
            ScrittureRighe& scritture, std::vector<VoceCoppie>* voci) {
            ControllaEstremi(linee, *campi, controllo, punti, riga, scritture, voci, info);
        },
        [&] {
            // Skips column 0, the point's name, which the check reads but does not rewrite. The
            // result is XA, YA, ZA, XB, YB, ZB.
            std::vector<int> scritti;
            for (const auto& estremo : campi->Estremi)
                scritti.insert(scritti.end(), estremo + 1, estremo + 4);
            return scritti;
        },
        [&](const VoceCoppie& i, const VoceCoppie& j, QString& codice) {
            return ConfrontaLinee(info[i.Indice], info[j.Indice], codice);
        },
        [&](int indice) { return info[size_t(indice)].Nomi(); }};
    return ControllaRigheConPunti(nomeLavoro, linee, tutte, errori, d, punti);
}

int EliminaContDiscPuntiUguali(const QString& percorso) {
    Tabella linee;
    if (!ApriTabellaSpiegando(linee, percorso, Traduci("Errore durante l'apertura del lavoro")))
        return 1;
    // A table without the two ends is not a line table: nothing of it may go.
    if (linee.PosizioneCampo("PA") < 0 || linee.PosizioneCampo("PB") < 0) {
        MostraErrore(Traduci("Errore durante l'apertura del lavoro"), MB_OK | MB_ICONERROR);
        return 1;
    }
    // ControlloDati serves only for the wait window and its gauge here; nothing is reported into
    // this list, and Esc is not asked about.
    QStringList nessuno;
    ControlloDati attesa(nessuno);
    attesa.ApriAttesa(Traduci("Eliminazione Cont-Disc punti uguali"));
    attesa.Misura(linee.ContaRecord());
    const int pa = linee.PosizioneCampo("PA"), pb = linee.PosizioneCampo("PB");
    for (int r = 0; r < linee.ContaRecord(); ++r) {
        // Two blank names are equal as well, so a line with neither end filled in is deleted.
        if (NomeNormalizzato(linee.LeggiTesto(r, pa)) == NomeNormalizzato(linee.LeggiTesto(r, pb)))
            linee.Cancella(r);
        attesa.Avanza(Tabella::Recno(r));
    }
    // The window is closed before the table is packed, so an error message does not appear with it
    // still open.
    attesa.ChiudiAttesa();
    if (!linee.Compatta() || !linee.Chiudi()) {
        MostraErrore(linee.Errore(), MB_OK | MB_ICONERROR);
        return 1;
    }
    return 0;
}

void EliminaContDiscOrfani() {
    const QString base = GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro;
    Tabella linee, punti;
    // Nothing is deleted unless both tables open and have their name fields: without the points'
    // names, each line would look like an orphan.
    if (!linee.Apri(base + ".vec") || !punti.Apri(base + ".vew"))
        return;
    const int num = punti.PosizioneCampo("NUM");
    const int pa = linee.PosizioneCampo("PA"), pb = linee.PosizioneCampo("PB");
    if (num < 0 || pa < 0 || pb < 0)
        return;
    QSet<QString> nomi;
    // A point marked as deleted does not count, so lines ending on it are removed too.
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (!punti.Cancellato(r))
            nomi.insert(NomeNormalizzato(punti.LeggiTesto(r, num)));
    // One unknown end is enough to delete the line. If no live point is left, the set is empty and
    // all the lines go.
    for (int r = 0; r < linee.ContaRecord(); ++r)
        if (!nomi.contains(NomeNormalizzato(linee.LeggiTesto(r, pa))) ||
            !nomi.contains(NomeNormalizzato(linee.LeggiTesto(r, pb))))
            linee.Cancella(r);
    linee.Compatta();
}

void CancellaContDiscPuntiUguali() {
    const QString lavoro = GlobaliLavoro.NomeLavoro.trimmed();
    // A job named "?" counts as no job, like an empty name.
    if (lavoro.isEmpty() || lavoro == "?") {
        MostraMessaggio(Traduci("Attenzione: nessun lavoro corrente.\nImpostare un lavoro "
                                "prima di eliminarne i contorni/discontinuità."),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    if (MostraMessaggio(Traduci("Eliminare i contorni/discontinuità con punti uguali?"),
                        MB_YESNO | MB_ICONQUESTION) == IDYES)
        EliminaContDiscPuntiUguali(GlobaliLavoro.CartellaLavori + lavoro + ".vec");
}
