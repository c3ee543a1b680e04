/*
 * Moves the user's preferences between CAD.INI, the engine's global state and the text the user
 * edits. One table pairs each INI key with a field of the structure and serves both reading and
 * writing. Reading takes the file first and lays the live state over it, while applying and
 * writing are separate steps: the first changes only memory, the second only the file. The
 * remaining functions build, split and sample the coordinate format and check typed fields,
 * returning a translated refusal or an empty string.
 */
#include "shell/CADPreferenze.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Traduzione.h"
#include "shell/ImpostazioniProgramma.h"

#include <optional>

namespace {

// The keys in the order the preferences write them.
const CampoImpostazioni<Preferenze> CampiPreferenze[] = {
    {ProgrammaIni::BarraStrumenti, &Preferenze::BarraStrumenti},
    {ProgrammaIni::BarreScorrimento, &Preferenze::BarreScorrimento},
    {CadIni::ColoreSfondo, &Preferenze::ColoreSfondo},
    {CadIni::ColoreEvidenziazione, &Preferenze::ColoreEvidenziazione},
    {CadIni::CursoreACAD, &Preferenze::CursoreACAD},
    {CadIni::PrecisioneCoordinate, &Preferenze::PrecisioneCoordinate},
    {CadIni::FormatoCoordinate, &Preferenze::FormatoCoordinate},
    {CadIni::OrdineCoordinate, &Preferenze::OrdineCoordinate},
    {CadIni::AutosalvataggioAttivo, &Preferenze::AutosalvataggioAttivo},
    {CadIni::MinutiAutosalvataggio, &Preferenze::MinutiAutosalvataggio},
    {CadIni::AutosalvataggioProgressivo, &Preferenze::AutosalvataggioProgressivo},
    {CadIni::IncrementoZoom, &Preferenze::IncrementoZoom},
    {CadIni::LimiteTratteggio, &Preferenze::LimiteTratteggio},
    {CadIni::LimiteTipoLinea, &Preferenze::LimiteTipoLinea},
    {CadIni::Prototipi[0], &Preferenze::Prototipo1},
    {CadIni::Prototipi[1], &Preferenze::Prototipo2},
    {CadIni::Prototipi[2], &Preferenze::Prototipo3},
    {CadIni::PrototipoCad, &Preferenze::PrototipoCad},
    {CadIni::ChiedereProtCad, &Preferenze::ChiedereProtCad},
    {CadIni::QuotaDefault, &Preferenze::QuotaDefault},
    {CadIni::PrecisioneAngoli, &Preferenze::PrecisioneAngoli},
    {CadIni::PrecisioneCerchio, &Preferenze::PrecisioneCerchio},
    {CadIni::DisegnaTestiPunti, &Preferenze::DisegnaTestiPunti},
    {CadIni::Rigenera, &Preferenze::Rigenera},
    {CadIni::Lingua, &Preferenze::Lingua},
    {CadIni::PrecisionePolilinea, &Preferenze::PrecisionePolilinea},
    {CadIni::ArrotondamentoPolilinea, &Preferenze::ArrotondamentoPolilinea},
    {CadIni::TipoEditor, &Preferenze::TipoEditor},
    {CadIni::AltroEditor, &Preferenze::AltroEditor},
    {CadIni::ColoreSfondo3D, &Preferenze::ColoreSfondo3D},
};
// Reading and writing both go through this group, so a preference missing from the table above
// would be neither loaded nor saved.
const GruppoImpostazioni<Preferenze> ImpostazioniPreferenze{FileImpostazioniCAD, CampiPreferenze};

// The printf conversion of one coordinate: 4 decimals give "%.4f". Composing and splitting a
// format both depend on this exact text.
QString Segnaposto(int decimali) {
    return QStringLiteral("%.") + QString::number(decimali) + QLatin1Char('f');
}

} // namespace

Preferenze PreferenzeCorrenti() {
    // The file is read first so that the fields not assigned below keep their stored values; the
    // assignments then replace the others with what the engine is using now, even where the file
    // differs.
    Preferenze p = ImpostazioniPreferenze.Leggi();
    const TStatoCAD& s = StatoCAD;
    p.ColoreSfondo = s.ColoreSfondo;
    p.ColoreEvidenziazione = s.ColoreEvidenziazione;
    p.CursoreACAD = s.CursoreACAD;
    p.PrecisioneCoordinate = s.PrecisioneCoordinate;
    p.FormatoCoordinate = s.FormatoCoordinate;
    p.OrdineCoordinate = s.OrdineCoordinate;
    p.AutosalvataggioAttivo = s.AutosalvataggioAttivo;
    p.MinutiAutosalvataggio = s.MinutiAutosalvataggio;
    p.AutosalvataggioProgressivo = s.AutosalvataggioProgressivo;
    p.IncrementoZoom = s.IncrementoZoom;
    p.LimiteTratteggio = s.LimiteTratteggio;
    p.LimiteTipoLinea = s.LimiteTipoLinea;
    p.QuotaDefault = s.QuotaDefault;
    p.PrecisioneAngoli = s.PrecisioneAngoli;
    p.PrecisioneCerchio = s.PrecisioneCerchio;
    p.DisegnaTestiPunti = s.DisegnaTestiPunti;
    // The names differ here and on the next line: Rigenera pairs with ModoVisualizzazione and
    // Lingua with IndiceLingua, and ApplicaPreferenze makes the same pairs in reverse. A field
    // added to one function needs its counterpart in the other, or an edit would be lost or shown
    // with an old value.
    p.Rigenera = s.ModoVisualizzazione;
    p.Lingua = s.IndiceLingua;
    p.PrecisionePolilinea = s.PrecisionePolilinea;
    p.ArrotondamentoPolilinea = s.ArrotondamentoPolilinea;
    return p;
}

// Copies without checking ranges, so the values must have passed their checks before. The toolbar,
// scroll bars, prototypes and editor have no place in this state and reach the program only
// through the file. The language index is merely stored; the dictionary is not switched here.
void ApplicaPreferenze(const Preferenze& p) {
    TStatoCAD& s = StatoCAD;
    s.ColoreSfondo = p.ColoreSfondo;
    s.ColoreEvidenziazione = p.ColoreEvidenziazione;
    s.CursoreACAD = p.CursoreACAD;
    s.PrecisioneCoordinate = p.PrecisioneCoordinate;
    s.FormatoCoordinate = p.FormatoCoordinate;
    s.OrdineCoordinate = p.OrdineCoordinate;
    s.AutosalvataggioAttivo = p.AutosalvataggioAttivo;
    s.MinutiAutosalvataggio = p.MinutiAutosalvataggio;
    s.AutosalvataggioProgressivo = p.AutosalvataggioProgressivo;
    s.IncrementoZoom = p.IncrementoZoom;
    s.LimiteTratteggio = p.LimiteTratteggio;
    s.LimiteTipoLinea = p.LimiteTipoLinea;
    s.QuotaDefault = p.QuotaDefault;
    s.PrecisioneAngoli = p.PrecisioneAngoli;
    s.PrecisioneCerchio = p.PrecisioneCerchio;
    s.DisegnaTestiPunti = p.DisegnaTestiPunti;
    s.ModoVisualizzazione = p.Rigenera;
    s.IndiceLingua = p.Lingua;
    s.PrecisionePolilinea = p.PrecisionePolilinea;
    s.ArrotondamentoPolilinea = p.ArrotondamentoPolilinea;
    s.ColoreSfondo3D = p.ColoreSfondo3D;
}

bool ScriviPreferenze(const Preferenze& preferenze) {
    return ImpostazioniPreferenze.Scrivi(preferenze);
}

// With the texts "N ", " E " and " m" and 2 decimals the result is "N %.2f E %.2f m". The texts go
// in unescaped, which is why ControllaTestoFormato must have accepted them.
QString ComponiFormatoCoordinate(const std::array<QString, 3>& testi, int decimali) {
    const QString valore = Segnaposto(decimali);
    return testi[0] + valore + testi[1] + valore + testi[2];
}

// Uses the conversion itself as the separator, with fields counted from 1: "N %.2f E %.2f m" at 2
// decimals gives back "N ", " E " and " m". The decimals must be those the format was composed
// with, because "%.3f" does not occur in that string.
std::array<QString, 3> DividiFormatoCoordinate(const QString& formato, int decimali) {
    const QString valore = Segnaposto(decimali);
    return {EstraiCampoSeparatore(formato, valore, 1), EstraiCampoSeparatore(formato, valore, 2),
            EstraiCampoSeparatore(formato, valore, 3)};
}

// The first refused text ends the check and its message takes the place of the sample, so the
// caller can show the result as it is. No format holding a stray "%" gets as far as being
// composed.
QString EsempioCoordinate(const std::array<QString, 3>& testi, int decimali) {
    for (const QString& testo : testi)
        if (const QString rifiuto = ControllaTestoFormato(testo); !rifiuto.isEmpty())
            return rifiuto;
    constexpr double Esempio = 33.333333;
    return TestoCoppiaCoordinate(ComponiFormatoCoordinate(testi, decimali), decimali, Esempio,
                                 Esempio);
}

QString ControllaTestoFormato(const QString& testo) {
    // A "%" would be read as a conversion of its own by every coordinate shown.
    if (testo.contains(QLatin1Char('%')))
        return Traduci("Il carattere % non è ammesso nel formato");
    return QString();
}

// The text is parsed as a real number once for all the fields, though the two limits ignore that
// result and apply their own integer test. A value outside the enumeration falls through the
// switch and is accepted.
QString ControllaCampo(CampoNumerico campo, const QString& testo) {
    const std::optional<double> reale = LeggiNumeroReale(testo);
    switch (campo) {
    case CampoNumerico::Fattore:
        if (!reale)
            return Traduci("Il fattore di zoom non e' corretto");
        // The bound itself is refused: a factor of 1 would leave the zoom unchanged, while 1.5 is
        // taken.
        return *reale > 1 ? QString() : Traduci("Il fattore di zoom deve essere maggiore di uno");
    case CampoNumerico::Limite:
    case CampoNumerico::LimiteTipoLinea: {
        // The integer test comes first, so the conversion runs only on text that passed it; "0"
        // passes the test but is refused by the comparison.
        const bool intero = ControllaIntero(testo) && ConvertiTestoIntero(testo) > 0;
        return intero ? QString() : Traduci("Il valore deve essere intero e maggiore di zero");
    }
    case CampoNumerico::Quota:
        // Any number will do, zero and negative elevations included.
        return reale ? QString() : Traduci("La quota non e' corretta");
    case CampoNumerico::PrecisioneCerchi:
        if (!reale)
            return Traduci("La precisione non e' corretta");
        // Both ends are allowed, so the default of 100 passes and 100.5 does not.
        return *reale >= 1 && *reale <= 100
                   ? QString()
                   : Traduci("La precisione deve essere compresa tra 1 e 100");
    case CampoNumerico::Arrotondamento:
        if (!reale)
            return Traduci("L'arrotondamento non e' corretto");
        // Both ends are excluded here: 0 and 1 are refused, the default 0.5 is taken.
        return *reale > 0 && *reale < 1
                   ? QString()
                   : Traduci("L'arrotondamento deve essere compreso tra 0 e 1");
    }
    return QString();
}
