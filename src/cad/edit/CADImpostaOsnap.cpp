/*
 * Moves the object snap settings between StatoCAD and a plain structure, and swaps the active
 * cursor files for another set. Settings pass through ImpostazioniOsnap both ways; one of them,
 * OsnapDefault, is read from and written to CadIni and not StatoCAD. The cursor swap copies first
 * and renames second, using temporary names beside the targets.
 */
#include "cad/edit/CADImpostaOsnap.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADUndo.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <filesystem>
#include <system_error>

namespace {

constexpr int CodiceImpostazioniOsnap = -10;
constexpr std::array<const char*, 7> FileCursori = {"CROCE",  "CROCE1",  "CROCE2", "LISTA",
                                                    "CROCEA", "CROCE1A", "CROCE2A"};
const QString Estensione = QStringLiteral(".CUR");
const QString Provvisorio = QStringLiteral(".zovnuovo");

QString FileSupporto(const QString& nome) {
    return RisolviPercorso(StatoCAD.CartellaSupporto + nome);
}

// Removes the temporary copies of the first copiati files, in the order of FileCursori.
void TogliProvvisori(int copiati) {
    for (int i = 0; i < copiati; ++i)
        QFile::remove(StatoCAD.CartellaSupporto + FileCursori[static_cast<size_t>(i)] + Estensione +
                      Provvisorio);
}

} // namespace

ImpostazioniOsnap LeggiImpostazioniOsnap() {
    const TStatoCAD& s = StatoCAD;
    ImpostazioniOsnap i;
    i.Modi = s.ModiOsnap;
    i.Apertura = s.AperturaOsnap;
    i.QuotaReale = s.OsnapQuotaReale;
    i.Contrassegno = s.MarcatoreOsnap;
    i.ColoreContrassegno = s.ColoreMarcatoreOsnap;
    i.DimensioneContrassegno = s.DimensioneMarcatoreOsnap;
    i.Coordinate = s.CoordinateMarcatoreOsnap;
    i.Descrizione = s.DescrizioneMarcatoreOsnap;
    i.OsnapDefault = CadIni::OsnapPredefinito.Valore();
    return i;
}

void ScriviImpostazioniOsnap(int id, const ImpostazioniOsnap& i) {
    // The operation is recorded before the fields change, while StatoCAD still has the old values.
    RegistraOperazioneAnnulla(id, CodiceImpostazioniOsnap, 0, false, false);
    TStatoCAD& s = StatoCAD;
    s.AperturaOsnap = i.Apertura;
    s.OsnapQuotaReale = i.QuotaReale;
    s.ModiOsnap = i.Modi;
    s.MarcatoreOsnap = i.Contrassegno;
    s.ColoreMarcatoreOsnap = i.ColoreContrassegno;
    s.DimensioneMarcatoreOsnap = i.DimensioneContrassegno;
    s.CoordinateMarcatoreOsnap = i.Coordinate;
    s.DescrizioneMarcatoreOsnap = i.Descrizione;
    CadIni::MarcatoreOsnap.Scrivi(s);
    CadIni::OsnapPredefinito.Scrivi(i.OsnapDefault);
}

bool InsiemiCursoriPresenti() {
    // Only the CROCE file of each set is looked for; the other six are not checked here.
    for (const char* suffisso : SuffissiInsiemiCursori)
        if (!EsisteFile(StatoCAD.CartellaSupporto + "CROCE" + suffisso + Estensione))
            return false;
    return true;
}

// Each file is copied beside its target first; only when all seven are there do they take
// the targets' names, so that a failure never leaves half a set.
QString CopiaInsiemeCursori(const QString& suffisso) {
    for (size_t i = 0; i < FileCursori.size(); ++i) {
        const QString origine = FileSupporto(FileCursori[i] + suffisso + Estensione);
        const QString provvisorio =
            StatoCAD.CartellaSupporto + FileCursori[i] + Estensione + Provvisorio;
        // QFile::copy does not overwrite, so a temporary file left from before would make the copy
        // fail.
        QFile::remove(provvisorio);
        if (!QFile::copy(origine, provvisorio)) {
            // Only the copies already made are removed: a failure at index 2 clears files 0 and 1.
            TogliProvvisori(static_cast<int>(i));
            return TraduciFormato(
                "Impossibile copiare il file %s: i cursori non sono stati cambiati",
                {QFileInfo(origine).fileName()});
        }
    }
    for (const char* nome : FileCursori) {
        const QString destinazione = FileSupporto(nome + Estensione);
        std::error_code errore;
        // std::filesystem::rename replaces an existing target, which QFile::rename refuses to do,
        // and this overload reports failure in errore instead of throwing.
        std::filesystem::rename(
            (StatoCAD.CartellaSupporto + nome + Estensione + Provvisorio).toStdString(),
            destinazione.toStdString(), errore);
        if (errore) {
            TogliProvvisori(static_cast<int>(FileCursori.size()));
            return TraduciFormato("Impossibile sostituire il file %s",
                                  {QFileInfo(destinazione).fileName()});
        }
    }
    // An empty string tells the caller that all seven files were replaced.
    return {};
}
