/*
 * Builds a text report on pairs of base and rover recordings and shows it in a viewer. Two routes
 * produce an entry: one averages GPB files and formats the text here, the other reads RINEX files
 * and leaves the wording to another module. Both append to the same list of entries, so a pair
 * that fails adds nothing and the others still appear. The public checks prepare the modules, run
 * the pairs, clean up and show the report, in that order. Each route opens a progress window and
 * has to close it on every way out.
 */
#include "gnss/NBVerificaBaseRover.h"

#include "foundation/Clessidra.h"
#include "foundation/FileTesto.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "gnss/NBAngleConv.h"
#include "gnss/NBGeodetica.h"
#include "gnss/NBGpb.h"
#include "gnss/NBGrafNavProgetto.h"
#include "gnss/NBImpElabGrafNav.h"
#include "platform/Traduzione.h"
#include "print/REMain.h"
#include "survey/jobs/FunzioniDBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QString Angolo(double gradi) {
    return FormattaAngoloDMS(QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), "%7.5f",
                             gradi);
}

// One decimal is enough for a plausibility check: 1234.56 is shown as "1234.6", the padding of the
// format trimmed away.
QString Decimale(double valore) {
    return QString::asprintf("%15.1f", valore).trimmed();
}

// Wraps the output parameter of FormattaDurata so that the result can be joined into a line. The
// callers here pass 1 for times of day and 0 for lengths of time.
QString Durata(int modo, double secondi) {
    QString testo;
    FormattaDurata(modo, secondi, testo);
    return testo;
}

// Appends to `t` and closes with an empty line, so that blocks can follow each other. The times
// are printed as the recording has them, without the shift by weeks that TestoStatisticheGpb
// applies for the comparison.
void BloccoRegistrazione(QString& t, const char* intestazione, const QString& percorso,
                         const MediaGpb& m) {
    const QFileInfo info(percorso);
    t += QLatin1String(intestazione) + '\n';
    t += "  Directory: ...... " + AggiungiBarraFinale(info.absolutePath()) + '\n';
    t += "  File: ........... " + info.fileName() + '\n';
    t += "  Lat. media: ..... " + Angolo(m.Latitudine) + '\n';
    t += "  Long. media: .... " + Angolo(m.Longitudine) + '\n';
    t += "  Quota media: .... " + Decimale(m.Quota) + '\n';
    t += "  Ora inizio: ..... " + Durata(1, m.PrimoTempo) + '\n';
    t += "  Ora fine: ....... " + Durata(1, m.UltimoTempo) + '\n';
    t += "  Durata: ......... " + Durata(0, m.UltimoTempo - m.PrimoTempo) + "\n\n";
}

// True means missing, and the user has then been told, so callers just stop. A folder counts as
// missing too, because isFile() is false for it.
bool FileMancante(const QString& percorso) {
    if (QFileInfo(percorso).isFile())
        return false;
    MostraMessaggio(Traduci("File non trovato:\n") + percorso, MB_OK | MB_ICONERROR);
    return true;
}

// The GPB of a recording, converting a raw one first; empty when it cannot be had (told).
QString GpbDellaRegistrazione(const QString& percorso) {
    const QString maiuscolo = percorso.toUpper();
    // Comparing in upper case lets "base.log" and "base.LOG" take the same way; a path with
    // neither mark is taken to be a GPB already.
    if (!maiuscolo.contains(QLatin1String(".LOG")) && !maiuscolo.contains(QLatin1String(".OEM")))
        return percorso;
    Clessidra clessidra;
    const QFileInfo info(percorso);
    const QString radice = info.dir().filePath(info.completeBaseName());
    if (ConvertiRegistrazioneGpb(CercaProgrammaGrafNav().Cartella, percorso, false) != 0)
        return {};
    return radice + ".GPB";
}

// The observation and navigation files of a recording for the own post-processor, a raw
// recording converted first; nothing when the conversion failed (told by it).
std::optional<FileRinex> RinexDellaRegistrazione(const QString& percorso, bool soloGPS) {
    if (TipoRegistrazioneGPS(percorso) == RegistrazioneRinex) {
        const QFileInfo info(percorso);
        // The navigation names are built from the observation file's: "/d/base.24o" gives
        // "/d/base.NAV" and "/d/base.GNAV". Whether they exist is not checked here. The suffixes
        // are in capitals, which matters where file names are case-sensitive.
        const QString radice = info.dir().filePath(info.completeBaseName());
        return FileRinex{percorso, radice + ".NAV", radice + ".GNAV"};
    }
    Clessidra clessidra;
    FileRinex rinex;
    if (ConvertiRegistrazioneInRinex(percorso, soloGPS, rinex) != 0)
        return std::nullopt;
    return rinex;
}

QString FileRapporto() {
    return FileAppoggio(AppoggioRapportoBaseRover);
}

// Shows the report from its scratch file, deleted when the viewer has closed. No pair gave an
// entry (each told why as it stopped): no viewer.
void MostraRapporto(const QStringList& rapporto) {
    if (rapporto.isEmpty())
        return;
    const QString file = FileRapporto();
    if (!SalvaRighe(file, rapporto)) {
        MostraMessaggio(TraduciFormato("Impossibile scrivere il file %s", {file}),
                        MB_OK | MB_ICONERROR);
        return;
    }
    // This call must not return before the viewer has closed, because the scratch file is removed
    // right after it.
    ApriFileEditor(file, QString(), false, true);
    QFile::remove(file);
}

// Gives both processors one signature for the callers. The GPB route takes no options; the RINEX
// route needs them for the satellite systems and the single-point solution.
bool StatistichePerProcessore(const QString& base, const QString& rover, const QString& titolo,
                              const OpzioniElaborazioneGPS& opzioni, QStringList& rapporto) {
    return opzioni.GrafNav ? CalcolaStatisticheBaseRover(base, rover, titolo, rapporto)
                           : StatisticheBaseRoverRinex(base, rover, titolo, opzioni, rapporto);
}

} // namespace

QString TestoStatisticheGpb(const QString& titolo, const QString& base, const MediaGpb& mb,
                            const QString& rover, const MediaGpb& mr) {
    // Seconds of the week: the rover's times are moved into the base's week, so that a rover
    // begun after a change of week the base went across still meets it.
    const double settimane = TempoSettimanaVicino(mr.PrimoTempo, mb.PrimoTempo) - mr.PrimoTempo;
    // Start and end move by the same amount, so the rover's duration is unchanged. With the base
    // from 604000 to 606000 and the rover from 200 to 1800, a shift of 604800 gives 605000 to
    // 606600.
    const double primoRover = mr.PrimoTempo + settimane, ultimoRover = mr.UltimoTempo + settimane;
    // The common span runs from the later start to the earlier end. In the example of the shifted
    // rover that is 605000 to 606000, 1000 seconds together.
    const double inizio = std::max(mb.PrimoTempo, primoRover);
    const double fine = std::min(mb.UltimoTempo, ultimoRover);
    // The -1 is a mark for recordings that do not meet, not a length. Recordings that just touch
    // give 0: a base ending at 1000 and a rover starting at 1000 share no time but are not marked.
    const double comune =
        mb.PrimoTempo > ultimoRover || primoRover > mb.UltimoTempo ? -1 : fine - inizio;
    const ScostamentoGeodetico scostamento =
        ScostamentoSuEllissoide(mb.Latitudine, mb.Longitudine, mr.Latitudine, mr.Longitudine);
    const double dE = scostamento.DeltaEst, dN = scostamento.DeltaNord;
    const double distanza = scostamento.Distanza;
    QString t = "STATISTICHE " + titolo + "\n\n";
    BloccoRegistrazione(t, "DATI BASE", base, mb);
    BloccoRegistrazione(t, "DATI ROVER", rover, mr);
    t += "DATI BASE-ROVER\n";
    t += "  Delta est media:  " + Decimale(dE) + '\n';
    t += "  Delta nord medio: " + Decimale(dN) + '\n';
    t += "  Distanza media: . " + Decimale(distanza) + '\n';
    // Rover minus base: a base at 100.0 and a rover at 112.3 give 12.3, positive when the rover is
    // higher.
    t += "  Dislivello medio: " + Decimale(mr.Quota - mb.Quota) + '\n';
    if (comune > 0) {
        t += "  Ora inizio: ..... " + Durata(1, inizio) + '\n';
        t += "  Ora fine: ....... " + Durata(1, fine) + '\n';
        t += "  Durata comune: .. " + Durata(0, comune) + '\n';
    } else {
        t += QLatin1String("  Ora inizio: ..... Tempi non coincidenti\n"
                           "  Ora fine: ....... Tempi non coincidenti\n"
                           "  Durata comune: .. Tempi non coincidenti\n");
    }
    // Tested apart from the block above because 0 belongs there but not here: touching recordings
    // get the "non coincidenti" lines without this warning.
    if (comune < 0)
        t += QLatin1String("\n- ATTENZIONE! I TEMPI NON COINCIDONO");
    // The larger limit comes first so that one warning at most is added: 60000 stops here, 30000
    // falls to the second test, and exactly 20000 gets none.
    if (distanza > 50000)
        t += QLatin1String("\n- ATTENZIONE! LA DISTANZA RISULTA ECCESSIVA: PRECISION NON "
                           "ATTENDIBILE");
    else if (distanza > 20000)
        t += QLatin1String("\n- ATTENZIONE! DISTANZE MAGGIORI DI 20 KM PORTANO AD UNA PERDITA "
                           "DI PRECISIONE");
    return t + "\n\n";
}

// Works in stages, base first, and gives up at the first that fails; `rapporto` is touched only
// when both means are there. The rover is looked for after the base has been averaged, so a
// missing rover is told at that point.
bool CalcolaStatisticheBaseRover(const QString& base, const QString& rover, const QString& titolo,
                                 QStringList& rapporto) {
    if (FileMancante(base))
        return false;
    // Opened after the check of the base, so that a missing base leaves no window to close. From
    // here on each return has to call chiudi first.
    AggiornaFinestraAttesa(AttesaApri, 0, {});
    AggiornaFinestraAttesa(AttesaMassimo, 100, {});
    AggiornaFinestraAttesa(AttesaTitolo, 0, titolo);
    const auto chiudi = [] { AggiornaFinestraAttesa(AttesaChiudi, 0, {}); };
    const QString gpbBase = GpbDellaRegistrazione(base);
    if (gpbBase.isEmpty()) {
        chiudi();
        return false;
    }
    AggiornaFinestraAttesa(AttesaProgresso, 10, {});
    MediaGpb mb, mr;
    {
        // The inner block ends the life of this object before the next stage, which may put up a
        // message box.
        Clessidra clessidra;
        if (!CalcolaPosizioneMediaGpb(gpbBase, mb)) {
            chiudi();
            return false;
        }
    }
    AggiornaFinestraAttesa(AttesaProgresso, 50, {});
    if (FileMancante(rover)) {
        chiudi();
        return false;
    }
    const QString gpbRover = GpbDellaRegistrazione(rover);
    if (gpbRover.isEmpty()) {
        chiudi();
        return false;
    }
    AggiornaFinestraAttesa(AttesaProgresso, 60, {});
    bool letta = false;
    {
        Clessidra clessidra;
        letta = CalcolaPosizioneMediaGpb(gpbRover, mr);
    }
    // Closing before `letta` is tested serves both outcomes with one call.
    chiudi();
    if (!letta)
        return false;
    // The entry names the GPB files that were averaged, which for raw recordings are the converted
    // ones and not the paths passed in.
    rapporto << TestoStatisticheGpb(titolo, gpbBase, mb, gpbRover, mr);
    return true;
}

// Expects PreparaModuliElaborazione to have succeeded and leaves PulisciFileElaborazione to the
// caller, so that several pairs share one preparation and one clean-up.
bool StatisticheBaseRoverRinex(const QString& base, const QString& rover, const QString& titolo,
                               const OpzioniElaborazioneGPS& opzioni, QStringList& rapporto) {
    if (FileMancante(base))
        return false;
    AggiornaFinestraAttesa(AttesaApri, 0, {});
    AggiornaFinestraAttesa(AttesaMassimo, 100, {});
    AggiornaFinestraAttesa(AttesaTitolo, 0, titolo);
    const auto chiudi = [] { AggiornaFinestraAttesa(AttesaChiudi, 0, {}); };
    DatiStatistica dati[2];
    const QString percorsi[2] = {base, rover};
    // Pass 0 handles the base and pass 1 the rover, with the same steps; the tests on `k` mark
    // where the two differ. The base was checked before the window opened, so the existence test
    // is for the rover alone.
    for (int k = 0; k < 2; ++k) {
        if (k == 1 && FileMancante(rover)) {
            chiudi();
            return false;
        }
        const std::optional<FileRinex> rinex =
            RinexDellaRegistrazione(percorsi[k], opzioni.SoloGPS);
        if (!rinex) {
            chiudi();
            return false;
        }
        // The recording's original path is kept for the report, even when its data were read from
        // converted files.
        dati[k].Percorso = percorsi[k];
        const InfoRinex& info = dati[k].Info =
            LeggiInfoRinex(rinex->Osservazioni, rinex->NavigazioneGPS, rinex->NavigazioneGlonass);
        // An empty Motivo means that the files can be used. Otherwise the window is closed before
        // the message, and the pair gives no entry.
        if (!info.Motivo.isEmpty()) {
            chiudi();
            MostraMessaggio(TraduciFormato("File %s non valido: %s",
                                           {Traduci(k == 0 ? "della base" : "della rover") + ' ' +
                                                info.FileNonValido,
                                            info.Motivo}),
                            MB_OK | MB_ICONERROR);
            return false;
        }
        AggiornaFinestraAttesa(AttesaProgresso, k == 0 ? 10 : 60, {});
        PosizioneMedia media;
        // The rover's mean is computed only if the base has one, since a comparison needs both. A
        // mean that fails leaves Posizione empty and does not end the function: the entry is still
        // written, whereas the GPB route drops the pair.
        if ((k == 0 || dati[0].Posizione) &&
            CalcolaPosizioneMediaRegistrazione(percorsi[k], false, opzioni, media, k == 0))
            dati[k].Posizione = media;
        if (k == 0)
            AggiornaFinestraAttesa(AttesaProgresso, 50, {});
    }
    chiudi();
    rapporto << TestoStatisticheBaseRover(titolo, dati[0], dati[1]);
    return true;
}

void VerificaRigheBaseRover(const QList<RigaVerificaBaseRover>& righe,
                            const OpzioniElaborazioneGPS& opzioni) {
    if (!opzioni.GrafNav && !PreparaModuliElaborazione())
        return;
    QStringList rapporto;
    // Declared outside the loop so that an empty cell keeps the previous row's path. If row 1
    // holds base A and rover B, and row 2 just rover C, row 2 is checked as A with C.
    QString base, rover;
    const QString sep = QStringLiteral("§");
    for (int n = 1; n <= righe.size(); ++n) {
        const RigaVerificaBaseRover& riga = righe[n - 1];
        if (!riga.CellaBase.trimmed().isEmpty())
            base = EstraiCampo(riga.CellaBase, 2, sep).trimmed();
        if (!riga.CellaRover.trimmed().isEmpty())
            rover = EstraiCampo(riga.CellaRover, 2, sep).trimmed();
        const QString inizio =
            Traduci("Impossibile elaborare la riga numero ") + QString::number(n) + '\n';
        const char* problema = nullptr;
        // A wholly empty row is refused first; otherwise the kept paths would silently repeat the
        // previous pair. The paths survive the refusal, so a later row can still inherit them.
        if (riga.CellaBase.trimmed().isEmpty() && riga.CellaRover.trimmed().isEmpty())
            problema = "Dati non inseriti corretamente";
        else if (!QFileInfo(base).isFile())
            problema = "File della base non trovato";
        else if (!QFileInfo(rover).isFile())
            problema = "File della rover non trovato";
        if (problema) {
            MostraMessaggio(inizio + Traduci(problema), MB_OK | MB_ICONERROR);
            continue;
        }
        const QString titolo = TraduciFormato(
            "Elaborazione riga %s: %s - %s",
            {QString::number(n), QFileInfo(base).fileName(), QFileInfo(rover).fileName()});
        // The result is not needed: a pair that fails has told why and added nothing, and the loop
        // goes on with the next row.
        StatistichePerProcessore(base, rover, titolo, opzioni, rapporto);
    }
    // Done once after the last row, and before the viewer, which may stay open for long.
    if (!opzioni.GrafNav)
        PulisciFileElaborazione(opzioni.EliminaTemporanei);
    MostraRapporto(rapporto);
}

// The paths are not checked here, because both routes begin by testing them. A pair that fails
// leaves the report empty, and then no viewer opens.
void VerificaCoppiaBaseRover(const QString& base, const QString& rover,
                             const OpzioniElaborazioneGPS& opzioni) {
    if (!opzioni.GrafNav && !PreparaModuliElaborazione())
        return;
    QStringList rapporto;
    StatistichePerProcessore(base, rover, Traduci("Elaborazione master - rover"), opzioni,
                             rapporto);
    if (!opzioni.GrafNav)
        PulisciFileElaborazione(opzioni.EliminaTemporanei);
    MostraRapporto(rapporto);
}
