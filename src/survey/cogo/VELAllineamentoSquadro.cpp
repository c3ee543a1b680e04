/*
 * Checks the typed rows of an alignment-and-offset problem, turns them into points along A->B with
 * their provisional drawing, and keeps rows as text files in the jobs folder. Rows stay strings
 * throughout and are parsed only when computed, where text that is no number counts as 0;
 * ControllaRigheAllineamento therefore has to pass them before CalcolaAllineamentoSquadro. The
 * solution is built in a callback given to RisolviProblemaCogo. Saving and loading share one
 * layout, a note line and then five comma-separated cells per row.
 */
#include "survey/cogo/VELAllineamentoSquadro.h"

#include "foundation/CADGlobali.h"
#include "foundation/ElencoFile.h"
#include "foundation/Messaggi.h"
#include "foundation/VettoriVarianti.h"
#include "platform/Codifica.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <optional>

namespace {

constexpr int ColonnaNome = 3;

// The conversion follows the C locale whatever the system's settings: "12.5" passes, "12,5" and an
// empty cell do not.
bool Numero(const QString& testo) {
    bool ok = false;
    testo.trimmed().toDouble(&ok);
    return ok;
}

double Valore(const QString& testo) {
    return testo.trimmed().toDouble();
}

// The width of the point names of the current job's table; 0 when there is none to read.
int LarghezzaNomiPunti() {
    // A width of 0, returned also when the table cannot be read or has no NUM field, switches off
    // the length check in ControllaRigheAllineamento.
    if (!LavoroImpostato())
        return 0;
    QList<DefinizioneCampo> campi;
    QString errore;
    if (!LeggiStrutturaTabella(
            RisolviPercorso(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew"),
            campi, errore))
        return 0;
    for (const DefinizioneCampo& campo : campi)
        if (campo.Nome == QLatin1String("NUM"))
            return campo.Larghezza;
    return 0;
}

void ErroreFile(const char* testo, const QString& motivo) {
    MostraMessaggio(Traduci(testo) + "\n(" + motivo + ")", MB_OK | MB_ICONWARNING);
}

// The point's label: its row's name, or "Pr" and its number.
QString EtichettaRiga(const RigaAllineamento& riga, int numero) {
    // An unnamed third row is labelled "Pr3".
    const QString nome = riga[ColonnaNome].trimmed();
    return nome.isEmpty() ? "Pr" + QString::number(numero) : nome;
}

} // namespace

QString ControllaRigheAllineamento(const RigheAllineamento& righe) {
    // An empty cell is refused too, so a value that plays no part must be typed as 0, and a row
    // just added to the grid has to be filled or deleted.
    for (int colonna = 0; colonna < 3; ++colonna)
        for (const RigaAllineamento& riga : righe)
            if (!Numero(riga[size_t(colonna)]))
                return Traduci("Attenzione: i valori inseriti non sono corretti");
    const int larghezza = LarghezzaNomiPunti();
    for (size_t i = 0; i < righe.size() && larghezza > 0; ++i)
        if (righe[i][ColonnaNome].trimmed().size() > larghezza)
            return TraduciFormato("Attenzione: il nome del punto della riga %s supera i %s "
                                  "caratteri dei nomi dei punti",
                                  {QString::number(i + 1), QString::number(larghezza)});
    return QString();
}

void CalcolaAllineamentoSquadro(const PuntoDato& a, const PuntoDato& b,
                                const RigheAllineamento& righe) {
    RisolviProblemaCogo(
        {a, b}, Traduci("Attenzione: Nessun lavoro impostato"),
        [&](const std::vector<PuntoCogo>& d) {
            size_t n = righe.size();
            // Only this run is cut; the caller's rows stay whole. The loops below go up to n, not
            // righe.size(), because the computed vectors hold n entries.
            if (n > size_t(MassimoRigheAllineamento)) {
                const QString massimo = QString::number(MassimoRigheAllineamento);
                MostraMessaggio(
                    Traduci("Attenzione: Sono stati inseriti troppi valori.") + " " +
                        TraduciFormato("Il numero di valori deve essere minore di %s", {massimo}) +
                        "\n" + Traduci("I valori in più verranno ignorati"),
                    MB_OK | MB_ICONWARNING);
                n = size_t(MassimoRigheAllineamento);
            }
            // Coinciding points give no direction to measure along, so no solution is returned.
            if (!PuntiDistinti(d[0], d[1]))
                return std::optional<SoluzioneCogo>();
            SoluzioneCogo s;
            s.Problema = 12;
            std::vector<PuntoCogo> piedi;
            double precedente = 0;
            for (size_t i = 0; i < n; ++i) {
                const RigaAllineamento& riga = righe[i];
                double progressiva = Valore(riga[0]);
                // A station within the tolerance of 0 means "use the partial". Rows with station
                // and partial 10/0, 0/5 and 0/2.5 fall at 10, 15 and 17.5. A first row with
                // station 0 counts its partial from A, and a partial beside a non-zero station is
                // ignored.
                if (std::abs(progressiva) < TolleranzaGeometrica)
                    progressiva = precedente + Valore(riga[1]);
                const PuntoSquadro p =
                    PuntoAllineamentoSquadro(d[0], d[1], progressiva, Valore(riga[2]));
                s.Nuovi.push_back(p.Punto);
                piedi.push_back(p.Piede);
                // Two entries per point, name then note, so point i has them at 2i and 2i + 1. The
                // name goes in as typed, possibly empty; the "Pr" label serves the drawing only.
                s.NomiNuovi << riga[ColonnaNome] << riga[4];
                // Holds the resolved station, not the typed 0, so that successive partials add up.
                precedente = progressiva;
            }
            s.Zoom = s.Nuovi;
            // A and B join the zoom extent without being added to the new points.
            s.Zoom.insert(s.Zoom.begin(), {d[0], d[1]});
            for (size_t i = 0; i < n; ++i) {
                s.Segni.push_back(SimboloNuovoPunto(s.Nuovi[i]));
                s.Segni.push_back(EtichettaPunto(EtichettaRiga(righe[i], int(i) + 1), s.Nuovi[i]));
            }
            s.Segni.push_back(LineaProvvisoria(SegnoProvvisorio::LineaGrigia, d[0], d[1]));
            s.Segni.push_back(EtichettaPunto("Pa", d[0]));
            s.Segni.push_back(EtichettaPunto("Pb", d[1]));
            // The dark line runs from A through the points in row order, unsorted, and ends at B;
            // with no rows it is simply A to B.
            PuntoCogo precedenteVertice = d[0];
            for (const PuntoCogo& p : s.Nuovi) {
                s.Segni.push_back(
                    LineaProvvisoria(SegnoProvvisorio::LineaScura, precedenteVertice, p));
                precedenteVertice = p;
            }
            s.Segni.push_back(
                LineaProvvisoria(SegnoProvvisorio::LineaScura, precedenteVertice, d[1]));
            // Each point is tied to its own foot on the line AB, held at the same index.
            for (size_t i = 0; i < n; ++i)
                s.Segni.push_back(
                    LineaProvvisoria(SegnoProvvisorio::LineaBianca, piedi[i], s.Nuovi[i]));
            s.Parametri = {double(n)};
            return std::optional(s);
        });
}

// Without separators and ".." the name cannot lead out of the jobs folder; a single dot, as in
// "lot.2", is allowed. The name is judged trimmed, just as FileProblemaAllineamento uses it.
bool NomeProblemaValido(const QString& nome) {
    const QString n = nome.trimmed();
    return !n.isEmpty() && !n.contains(u'/') && !n.contains(u'\\') && !n.contains(u'\0') &&
           !n.contains(QLatin1String(".."));
}

QString FileProblemaAllineamento(const QString& nome) {
    return RisolviPercorso(GlobaliLavoro.CartellaLavori + "AS_" + nome.trimmed() + ".PRA");
}

std::vector<ProblemaAllineamento> ElencaProblemiAllineamento() {
    QVariant file;
    CreaVettore(file);
    ElencaFile(file, GlobaliLavoro.CartellaLavori + "AS_*.PRA", "A");
    std::vector<ProblemaAllineamento> problemi;
    for (int i = 1; i <= ContaElementiVettore(file); ++i) {
        // The entries are read from index 1, each a list with its path at index 1. The base name
        // loses only the last extension, so "AS_lot.2.PRA" gives "lot.2".
        const QString percorso = file.toList()[i].toList()[1].toString();
        // The name between "AS_" and the extension, whatever their case.
        const QString nome = QFileInfo(percorso).completeBaseName().mid(3);
        QFile testo(percorso);
        QString nota;
        // A file that cannot be opened is still listed, with an empty note. mid(1) drops the
        // leading "*".
        if (testo.open(QIODevice::ReadOnly))
            nota = DaWindows1252(testo.readLine()).remove(u'\r').remove(u'\n').mid(1);
        problemi.push_back({nome, nota});
    }
    return problemi;
}

bool SalvaProblemaAllineamento(const QString& percorso, const QString& nota,
                               const RigheAllineamento& righe) {
    QStringList linee{"*" + nota};
    for (size_t i = 0; i < righe.size(); ++i) {
        // Checked before the file is touched, so a refusal leaves an earlier save as it was. The
        // note may contain commas, since its line is never split into cells.
        for (const QString& cella : righe[i])
            if (cella.contains(u',')) {
                ErroreFile("Attenzione: Errore durante il salvataggio del problema",
                           TraduciFormato("il carattere \",\" non può stare in una cella: riga %s",
                                          {QString::number(i + 1)}));
                return false;
            }
        // Empty cells keep their place: 10, 0, 2.5 and two empty cells become "10,0,2.5,,".
        linee.append(QStringList(righe[i].begin(), righe[i].end()).join(u','));
    }
    QSaveFile file(percorso);
    const QByteArray testo = AWindows1252(linee.join("\r\n") + "\r\n");
    // QSaveFile writes to a temporary file and commit puts it in place of the old one, so an open,
    // write or commit that fails leaves the old file there.
    if (!file.open(QIODevice::WriteOnly) || file.write(testo) != testo.size() || !file.commit()) {
        ErroreFile("Attenzione: Errore durante il salvataggio del problema", file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

bool CaricaProblemaAllineamento(const QString& percorso, RigheAllineamento& righe) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        ErroreFile("Attenzione: Errore durante il caricamento del problema", file.errorString());
        return false;
    }
    const QByteArray testo = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ErroreFile("Attenzione: Errore durante il caricamento del problema", file.errorString());
        return false;
    }
    // Text with a note and one row splits into three pieces: note, row and an empty end. Dropping
    // the first and last leaves the row. Splitting gives at least one piece even for an empty
    // file, so removeFirst has something to remove.
    QStringList linee = DaWindows1252(testo).split(u'\n');
    // The note line is skipped; the end of the last line leaves an empty piece behind.
    linee.removeFirst();
    if (!linee.isEmpty() && linee.last().isEmpty())
        linee.removeLast();
    // No rows counts as success with `righe` untouched, so the caller must pass in the rows it
    // wants to keep.
    if (linee.isEmpty())
        return true;
    RigheAllineamento lette;
    for (QString linea : linee) {
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        RigaAllineamento riga;
        // A cell missing from a short line becomes empty, and anything after the fifth is ignored.
        for (int k = 0; k < 5; ++k)
            riga[size_t(k)] = linea.section(u',', k, k);
        lette.push_back(riga);
    }
    // Replaced only here, after all lines are read; the earlier returns leave the caller's rows
    // alone.
    righe = std::move(lette);
    return true;
}
