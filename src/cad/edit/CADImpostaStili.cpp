/*
 * Checks what the user types for the point size and hatch scale, and stores the point, angle and
 * hatch settings. The Leggi functions change nothing but their output parameter, and leave even
 * that alone when they return a refusal. Each Scrivi function registers its undo operation first,
 * while StatoCAD still holds the old values, then changes the state and writes CAD.INI.
 */
#include "cad/edit/CADImpostaStili.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADUndo.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Traduzione.h"

#include <cmath>
#include <optional>

namespace {

constexpr int CodiceStilePunto = -6;
constexpr int CodiceUnitaMisura = -7;
constexpr int CodiceStileTratteggio = -9;
constexpr int NessunTratteggio = -1;
constexpr int TratteggioPieno = -2;
constexpr int FormatoGon = 0, FormatoRadianti = 1, FormatoGradi = 2;

std::optional<double> Numero(const QString& testo) {
    bool valido = false;
    const double numero = testo.trimmed().toDouble(&valido);
    if (!valido || !std::isfinite(numero))
        return std::nullopt;
    return numero;
}

QString SetteDecimali(double valore) {
    return QString::number(valore, 'f', 7);
}

} // namespace

QString TestoDimensionePunto(double scala, int decimali, bool& metri) {
    // The sign carries the unit: -0.25 with two decimals shows "0.25" in metres, 5 shows "5" in
    // pixels. Zero counts as metres.
    metri = scala <= 0;
    return metri ? QString::number(std::abs(scala), 'f', decimali) : QString::number(scala, 'f', 0);
}

QString LeggiDimensionePunto(const QString& testo, bool metri, double& scala) {
    const std::optional<double> numero = Numero(testo);
    if (metri) {
        if (!numero || *numero <= 0)
            return Traduci("La dimensione in metri deve essere maggiore di zero");
        scala = -*numero;
        return {};
    }
    // The fraction is dropped before the test, so "3.9" is stored as 3 while "0.9" becomes 0 and
    // is refused, as is a text that is no number.
    const double intero = numero ? std::trunc(*numero) : 0;
    if (intero <= 0)
        return Traduci("La dimensione in pixel deve essere intera e maggiore di zero");
    scala = intero;
    return {};
}

void ScriviStilePunto(int id, int tipo, double scala) {
    RegistraOperazioneAnnulla(id, CodiceStilePunto, 0, false, false);
    StatoCAD.TipoPunto = tipo;
    StatoCAD.ScalaPunto = scala;
    CadIni::StilePunto.Scrivi(StatoCAD);
}

int FormatoAngoliDaFattore(double fattore) {
    for (int formato : {FormatoRadianti, FormatoGon, FormatoGradi})
        if (SetteDecimali(fattore) == SetteDecimali(FattoreDaFormatoAngoli(formato, 0)))
            return formato;
    return -1;
}

void ScriviUnitaMisura(int id, int formato, int direzione, int senso) {
    RegistraOperazioneAnnulla(id, CodiceUnitaMisura, 0, false, false);
    StatoCAD.FattoreAngoli = FattoreDaFormatoAngoli(formato, StatoCAD.FattoreAngoli);
    StatoCAD.DirezioneAngoli = direzione;
    StatoCAD.SensoAngoli = senso;
    AccessoIni ini(FileImpostazioniCAD());
    // The format is worked out again from the factor, since `formato` may be -1. When the factor
    // matches none of the three, the FormatoAngoli key keeps its old value.
    const int scritto = FormatoAngoliDaFattore(StatoCAD.FattoreAngoli);
    if (scritto >= 0)
        ini.Scrivi(CadIni::FormatoAngoli, scritto);
    ini.Scrivi(CadIni::DirezioneAngoli, direzione);
    ini.Scrivi(CadIni::SensoAngoli, senso);
    ini.Conferma();
}

QString NomeCodiceTratteggio(int codice) {
    if (codice == NessunTratteggio)
        return Traduci("Nessun Tratteggio");
    const auto& modelli = StatoCAD.ListaTratteggi;
    // Code -2 ends here too, being negative; -1 has been dealt with above.
    if (codice < 0 || codice >= static_cast<int>(modelli.size()))
        return Traduci("Tratteggio Pieno");
    return modelli[static_cast<size_t>(codice)]->Nome;
}

QString LeggiScalaTratteggio(const QString& testo, double& scala) {
    const std::optional<double> numero = Numero(testo);
    if (!numero)
        return Traduci("Il fattore di ingrandimento non e' corretto");
    if (*numero <= 0)
        return Traduci("Il fattore di ingrandimento deve essere maggiore di zero");
    scala = *numero;
    return {};
}

void ScriviStileTratteggio(int id, SceltaStileTratteggio& scelta) {
    RegistraOperazioneAnnulla(id, CodiceStileTratteggio, 0, false, false);
    // The loaded patterns go in before the name is looked up, so that the code found is a position
    // in the new list. Clearing Caricato keeps a second call from installing the list already
    // moved away.
    if (scelta.Caricato) {
        StatoCAD.ListaTratteggi = std::move(scelta.Modelli);
        StatoCAD.FileTratteggi = scelta.File;
        scelta.Caricato = false;
    }
    const QString nome = scelta.Nome.trimmed();
    // Solid hatch stands unless the name is the translated "no hatch" text, tested first and
    // ignoring case, or a pattern that is found.
    int codice = TratteggioPieno;
    if (nome.compare(Traduci("Nessun Tratteggio"), Qt::CaseInsensitive) == 0)
        codice = NessunTratteggio;
    else if (const int posizione = CercaTratteggio(nome); posizione >= 0)
        codice = posizione;
    StatoCAD.CodiceTratteggio = static_cast<qint16>(codice);
    StatoCAD.ScalaTratteggio = scelta.Scala;
    CadIni::StileTratteggio.Scrivi(StatoCAD);
}
