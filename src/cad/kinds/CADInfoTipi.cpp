/*
 * Turns the records of points, lines, circles, arcs, texts and block inserts into named text
 * fields, and writes edited fields back into the same records. Each RiempiInfo function adds
 * fields under names that the matching LeggiInfo function looks up again, so a name has to change
 * in both. Lengths, directions and ends are worked out after a move from world to UCS coordinates.
 * Writing back compares the edited values with those first shown and skips a field whose text did
 * not change, so the rounding of the display does not replace the stored number.
 */
#include "cad/kinds/CADInfoTipi.h"

#include "cad/kinds/CADBlocchi.h"
#include "cad/kinds/CADInfoEntita.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADUcs.h"
#include "foundation/Costanti.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Traduzione.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <tuple>

namespace {

// Bits of the Flag field of attributes, to be combined: 3 is both invisible and constant.
constexpr int FlagInvisibile = 1;
constexpr int FlagCostante = 2;
// This value belongs to inserts only. The same field on a text uses 0 and 1 for plain text, so the
// kind of the record has to be known before Sottotipo is compared.
constexpr int SottotipoConAttributi = 1;
constexpr int SottotipoAttributo = 5; // -5 after an insert
constexpr int SottotipoDefinizioneAttributo = 6;

// A point in the user's coordinate system. Records hold world coordinates, so the two must not be
// mixed in one distance or angle.
struct PuntoUcs {
    double X, Y, Z;
};

// X and Y are each computed from both coordinates, because a turned UCS mixes them; the elevation
// is converted on its own.
PuntoUcs InUcs(double x, double y, double z) {
    return {TrasformaXUcs(UcsDaMondo, x, y), TrasformaYUcs(UcsDaMondo, x, y),
            TrasformaQuotaUcs(UcsDaMondo, z)};
}

// Adds a row of the label kind. The caption goes through Traduci here, so callers pass it
// untranslated; the LeggiInfo functions do not read these rows back.
void Etichetta(ValoriInfo& valori, const QString& nome, const char* didascalia,
               const QString& testo) {
    valori.Aggiungi(nome, Traduci(didascalia), testo, CampoInfo::Etichetta);
}

// Replaces the real when the user changed the field's text; true when it did.
bool LeggiReale(const ValoriInfo& valori, const ValoriInfo& prima, const QString& nome,
                double& valore) {
    // The texts are compared, not the numbers: a stored 1.23456 shown as 1.23 stays 1.23456 until
    // the user types something else.
    if (!CampoCambiato(valori, prima, nome))
        return false;
    valore = LeggiNumeroInfo(valori.TestoDi(nome));
    return true;
}

// Places point 2 only and leaves Misura alone. Point 1 must already have its final position. With
// the UCS turned 90 degrees counter-clockwise about the origin, a text at world (10, 0) with
// height 2 gets point 2 at world (8, 0), since the UCS Y axis then runs towards negative world X.
void PuntoAltezza(InfoEntita& testo, double altezza) {
    const PuntoUcs primo = InUcs(testo.X1, testo.Y1, testo.Z1);
    testo.X2 = TrasformaXUcs(UcsAMondo, primo.X, primo.Y + altezza);
    testo.Y2 = TrasformaYUcs(UcsAMondo, primo.X, primo.Y + altezza);
    testo.Z2 = testo.Z1;
}

// Any other subtype, -5 included, is given the attribute fields by RiempiInfoTesto.
bool TestoSemplice(const InfoEntita& testo) {
    return testo.Sottotipo == 0 || testo.Sottotipo == 1;
}

} // namespace

void RiempiInfoPunto(int testa, int, ValoriInfo& valori) {
    valori.Parola = Traduci("Punto");
    const InfoEntita& r = RecordEntita(testa);
    AggiungiPuntoInfo(valori, "Est", "Nord", "Quota", Traduci("Coordinate:"), r.X1, r.Y1, r.Z1);
    // The point style comes from the global state and not from this record, so it is shown as a
    // label.
    Etichetta(valori, "StilePunto", "Stile punto:", QString::number(StatoCAD.TipoPunto));
}

void LeggiInfoPunto(int testa, int, const ValoriInfo& valori, const ValoriInfo& prima) {
    InfoEntita& r = RecordEntita(testa);
    LeggiPuntoInfo(valori, prima, "Est", "Nord", "Quota", r.X1, r.Y1, r.Z1);
}

void RiempiInfoLinea(int testa, int, ValoriInfo& valori) {
    valori.Parola = Traduci("Linea");
    const InfoEntita& r = RecordEntita(testa);
    valori.ConTipoLinea = true;
    AggiungiPuntoInfo(valori, "Est1", "Nord1", "Quota1", Traduci("Coordinate 1° punto:"), r.X1,
                      r.Y1, r.Z1);
    AggiungiPuntoInfo(valori, "Est2", "Nord2", "Quota2", Traduci("Coordinate 2° punto:"), r.X2,
                      r.Y2, r.Z2);
    // Both ends are converted first, so that the lengths, the direction and the differences below
    // all belong to the same axes.
    const PuntoUcs a = InUcs(r.X1, r.Y1, r.Z1);
    const PuntoUcs b = InUcs(r.X2, r.Y2, r.Z2);
    const double piana = CalcolaDistanza2D(a.X, a.Y, b.X, b.Y);
    Etichetta(valori, "Lunghezza2D", "Lunghezza 2D:", TestoLunghezzaInfo(piana));
    Etichetta(valori, "Lunghezza3D",
              "Lunghezza 3D:", TestoLunghezzaInfo(CalcolaDistanza3D(a.X, a.Y, a.Z, b.X, b.Y, b.Z)));
    Etichetta(valori, "Direzione", "Direzione:",
              TestoAngoloInfo(ConvertiAngolo(AngoloInternoAUtente,
                                             CalcolaAngoloDirezione(a.X, a.Y, b.X, b.Y))));
    // The slope is taken as a direction in the vertical plane of the line: plan length across,
    // elevation up. A plan length of 10 with a rise of 10 is the direction from (0, 0) to (10,
    // 10), halfway between level and upright, before it is converted to the user's angle
    // convention.
    Etichetta(valori, "Inclinazione", "Inclinazione (Zenith):",
              TestoAngoloInfo(ConvertiAngolo(AngoloInternoAUtente,
                                             CalcolaAngoloDirezione(0, a.Z, piana, b.Z))));
    // The differences are signed, second point minus first, so a line drawn the other way shows
    // them with opposite signs.
    Etichetta(valori, "DEst", "Delta Est:", TestoLunghezzaInfo(b.X - a.X));
    Etichetta(valori, "DNord", "Delta Nord:", TestoLunghezzaInfo(b.Y - a.Y));
    Etichetta(valori, "DQuota", "Delta Quota:", TestoLunghezzaInfo(b.Z - a.Z));
}

void LeggiInfoLinea(int testa, int, const ValoriInfo& valori, const ValoriInfo& prima) {
    InfoEntita& r = RecordEntita(testa);
    LeggiPuntoInfo(valori, prima, "Est1", "Nord1", "Quota1", r.X1, r.Y1, r.Z1);
    LeggiPuntoInfo(valori, prima, "Est2", "Nord2", "Quota2", r.X2, r.Y2, r.Z2);
}

void RiempiInfoCerchio(int testa, int, ValoriInfo& valori) {
    valori.Parola = Traduci("Cerchio");
    const InfoEntita& r = RecordEntita(testa);
    valori.ConTipoLinea = true;
    AggiungiPuntoInfo(valori, "Est", "Nord", "Quota", Traduci("Coordinate centro:"), r.X1, r.Y1,
                      r.Z1);
    valori.Aggiungi("Raggio", Traduci("Raggio:"), TestoLunghezzaInfo(r.Misura),
                    CampoInfo::Positivo);
    Etichetta(valori, "Circonferenza", "Circonferenza:", TestoLunghezzaInfo(DuePi * r.Misura));
    // The area uses the same number format as the lengths.
    Etichetta(valori, "Area", "Area:", TestoLunghezzaInfo(std::numbers::pi * r.Misura * r.Misura));
}

void LeggiInfoCerchio(int testa, int, const ValoriInfo& valori, const ValoriInfo& prima) {
    InfoEntita& r = RecordEntita(testa);
    const bool centro = LeggiPuntoInfo(valori, prima, "Est", "Nord", "Quota", r.X1, r.Y1, r.Z1);
    // The radius is read on the left of the || on purpose: with the operands swapped, a changed
    // centre would cut the test short and a radius typed at the same time would be lost.
    if (LeggiReale(valori, prima, "Raggio", r.Misura) || centro) {
        // Centre (5, 5) with a radius typed as 3 puts point 2 at (8, 5). When neither field
        // changed, point 2 keeps its place on the circumference.
        r.X2 = r.X1 + r.Misura;
        r.Y2 = r.Y1;
        r.Z2 = r.Z1;
    }
}

void RiempiInfoArco(int testa, int, ValoriInfo& valori) {
    valori.Parola = Traduci("Arco");
    const InfoEntita& r = RecordEntita(testa);
    valori.ConTipoLinea = true;
    const PuntoUcs c = InUcs(r.X1, r.Y1, r.Z1);
    const double raggio = r.Misura;
    // The angles are turned into the UCS as well, because the ends below are computed from the
    // centre in UCS coordinates.
    const double a1 = TrasformaAngoloRadiantiUcs(UcsDaMondo, r.Angolo1);
    const double a2 = TrasformaAngoloRadiantiUcs(UcsDaMondo, r.Angolo2);
    double theta = a2 - a1;
    // An arc across the zero direction has an end angle below its start: from 350 to 10 degrees
    // the difference is -340, and one turn more gives the real sweep of 20.
    if (theta < 0)
        theta += DuePi;
    AggiungiPuntoInfo(valori, "EstC", "NordC", "QuotaC", Traduci("Coordinate centro:"), r.X1, r.Y1,
                      r.Z1);
    valori.Aggiungi("Raggio", Traduci("Raggio:"), TestoLunghezzaInfo(raggio), CampoInfo::Positivo);
    // Both angles are written by TestoAngoloUtente from the stored world values; LeggiInfoArco
    // reads them with LeggiAngoloUtente, and the two must stay a pair.
    valori.Aggiungi("AngIniz", Traduci("Angolo iniziale:"), TestoAngoloUtente(r.Angolo1),
                    CampoInfo::Numero);
    valori.Aggiungi("AngFin", Traduci("Angolo finale:"), TestoAngoloUtente(r.Angolo2),
                    CampoInfo::Numero);
    // The ends, shown only.
    for (const auto& [n, gruppo, a] :
         {std::tuple{"1", "Punto iniziale:", a1}, std::tuple{"2", "Punto finale:", a2}}) {
        // The number makes the names Est1 to Quota2, and the group caption tells the two ends
        // apart. They follow from centre, radius and angles, so LeggiInfoArco has nothing to read
        // from them.
        const QString numero = QString::fromLatin1(n);
        valori.Aggiungi("Est" + numero, Traduci("Est:"),
                        TestoLunghezzaInfo(c.X + raggio * std::cos(a)), CampoInfo::Etichetta,
                        Traduci(gruppo));
        valori.Aggiungi("Nord" + numero, Traduci("Nord:"),
                        TestoLunghezzaInfo(c.Y + raggio * std::sin(a)), CampoInfo::Etichetta,
                        Traduci(gruppo));
        // An arc is flat, so both ends have the elevation of the centre.
        valori.Aggiungi("Quota" + numero, Traduci("Quota:"), TestoLunghezzaInfo(c.Z),
                        CampoInfo::Etichetta, Traduci(gruppo));
    }
    Etichetta(valori, "AngInt",
              "Angolo interno:", TestoAngoloInfo(ConvertiAngolo(AngoloInternoAUtente, theta)));
    // The rest of the turn: a sweep of 20 degrees leaves 340.
    Etichetta(valori, "AngEst", "Angolo esterno:",
              TestoAngoloInfo(ConvertiAngolo(AngoloInternoAUtente, DuePi - theta)));
    // Radius 10 and a sweep of 60 degrees give 2 * 10 * sin(30 degrees) = 10.
    Etichetta(valori, "Corda", "Corda:", TestoLunghezzaInfo(2 * raggio * std::sin(theta / 2)));
    // Radius times angle is a length only while theta is in radians, so the unconverted value is
    // used.
    Etichetta(valori, "Sviluppo", "Sviluppo:", TestoLunghezzaInfo(raggio * theta));
}

void LeggiInfoArco(int testa, int, const ValoriInfo& valori, const ValoriInfo& prima) {
    InfoEntita& r = RecordEntita(testa);
    LeggiPuntoInfo(valori, prima, "EstC", "NordC", "QuotaC", r.X1, r.Y1, r.Z1);
    LeggiReale(valori, prima, "Raggio", r.Misura);
    // Whether each angle was edited is noted apart from its value, because the order of the pair
    // is revised only after an edit; otherwise the stored angles stay as they are.
    const bool inizio = CampoCambiato(valori, prima, "AngIniz");
    const bool fine = CampoCambiato(valori, prima, "AngFin");
    // With the start left at 350 degrees and the end read as 10, the last branch below finds 10
    // not above 350 and stores 370. Equal texts are caught before that, since the displayed start
    // may be rounded and the two numbers could then differ slightly.
    if (inizio)
        r.Angolo1 = LeggiAngoloUtente(valori.TestoDi("AngIniz"));
    if (fine)
        r.Angolo2 = LeggiAngoloUtente(valori.TestoDi("AngFin"));
    // An end typed as the start shows: a whole turn, whatever decimals the start had.
    if ((inizio || fine) && valori.TestoDi("AngFin") == valori.TestoDi("AngIniz"))
        r.Angolo2 = r.Angolo1 + DuePi;
    else if ((inizio || fine) && r.Angolo2 <= r.Angolo1)
        r.Angolo2 += DuePi;
}

void PosizionaAltezzaTesto(InfoEntita& testo, double altezza) {
    // The height is held twice, in Misura and as the distance to point 2, and both have to change
    // together.
    testo.Misura = altezza;
    PuntoAltezza(testo, altezza);
}

void RiempiInfoTesto(int testa, int, ValoriInfo& valori) {
    const InfoEntita& r = RecordEntita(testa);
    const PuntoUcs a = InUcs(r.X1, r.Y1, r.Z1);
    const PuntoUcs b = InUcs(r.X2, r.Y2, r.Z2);
    AggiungiPuntoInfo(valori, "Est", "Nord", "Quota", Traduci("Coordinate:"), r.X1, r.Y1, r.Z1);
    // The height shown is measured between the two points in the UCS; Misura is not consulted.
    valori.Aggiungi("HTesto", Traduci("Altezza testo:"),
                    TestoLunghezzaInfo(CalcolaDistanza2D(a.X, a.Y, b.X, b.Y)), CampoInfo::Positivo);
    valori.Aggiungi("Angolo", Traduci("Angolo di rotazione:"), TestoAngoloUtente(r.Angolo1),
                    CampoInfo::Numero);
    valori.Aggiungi("fdsx", Traduci("Fattore di scala in larghezza:"),
                    TestoLunghezzaInfo(r.Fattore), CampoInfo::NonZero);
    // On a text, TipoLinea holds an index into StatoCAD.ListaStili, not a line type.
    valori.Stile = static_cast<int>(r.TipoLinea);
    // This switch decides which fields are added here and which ones LeggiInfoTesto looks for.
    valori.Attributo = !TestoSemplice(r);
    valori.Parola = Traduci("Testo");
    // Subtype 6 is a definition, 5 and -5 are attributes, and everything else keeps the plain text
    // title.
    if (r.Sottotipo == SottotipoDefinizioneAttributo)
        valori.Parola = Traduci("Definizione di attributo");
    else if (std::abs(r.Sottotipo) == SottotipoAttributo)
        valori.Parola = Traduci("Attributo");
    if (!valori.Attributo) {
        // A plain text has one multi-line field and no tag, prompt or flags, so the rest is left
        // out.
        valori.Aggiungi("Testo", {}, r.Testo, CampoInfo::Multiriga);
        return;
    }
    valori.Aggiungi("EdTesto", Traduci("Testo:"), r.Testo, CampoInfo::Libero);
    valori.Aggiungi("EdEtichetta", Traduci("Etichetta:"), r.Etichetta, CampoInfo::Libero);
    valori.Aggiungi("EDRichiesta", Traduci("Richiesta:"), r.Richiesta, CampoInfo::Libero);
    valori.Invisibile = (r.Flag & FlagInvisibile) != 0;
    valori.Costante = (r.Flag & FlagCostante) != 0;
}

void LeggiInfoTesto(int testa, int, const ValoriInfo& valori, const ValoriInfo& prima) {
    InfoEntita& r = RecordEntita(testa);
    // The old height must be measured before point 1 is read back. A text at (0, 0) with height 2
    // moved to (10, 0) would otherwise be measured from (10, 0) to (0, 2), about 10.2.
    const PuntoUcs a = InUcs(r.X1, r.Y1, r.Z1);
    const PuntoUcs b = InUcs(r.X2, r.Y2, r.Z2);
    double altezza = CalcolaDistanza2D(a.X, a.Y, b.X, b.Y);
    const bool spostato = LeggiPuntoInfo(valori, prima, "Est", "Nord", "Quota", r.X1, r.Y1, r.Z1);
    // Moved only, the text keeps its own height, not the rounded one shown.
    if (LeggiReale(valori, prima, "HTesto", altezza))
        PosizionaAltezzaTesto(r, altezza);
    else if (spostato)
        PuntoAltezza(r, altezza);
    if (CampoCambiato(valori, prima, "Angolo"))
        r.Angolo1 = LeggiAngoloUtente(valori.TestoDi("Angolo"));
    LeggiReale(valori, prima, "fdsx", r.Fattore);
    // An index outside the style list, such as -1 for no choice, leaves the text's style
    // unchanged.
    if (valori.Stile != prima.Stile && valori.Stile >= 0 &&
        valori.Stile < static_cast<int>(StatoCAD.ListaStili.size()))
        r.TipoLinea = valori.Stile;
    if (!valori.Attributo) {
        if (CampoCambiato(valori, prima, "Testo"))
            r.Testo = valori.TestoDi("Testo");
        return;
    }
    if (CampoCambiato(valori, prima, "EdTesto"))
        r.Testo = valori.TestoDi("EdTesto");
    if (CampoCambiato(valori, prima, "EdEtichetta"))
        r.Etichetta = valori.TestoDi("EdEtichetta");
    if (CampoCambiato(valori, prima, "EDRichiesta"))
        r.Richiesta = valori.TestoDi("EDRichiesta");
    // The two bits are cleared and set again from the dialog, and the others pass through. Flag 5
    // with invisible kept and constant newly ticked becomes 4 | 1 | 2 = 7.
    if (valori.Invisibile != prima.Invisibile || valori.Costante != prima.Costante)
        r.Flag = (r.Flag & ~(FlagInvisibile | FlagCostante)) |
                 (valori.Invisibile ? FlagInvisibile : 0) | (valori.Costante ? FlagCostante : 0);
}

namespace {

// Marks invisibility only; RiempiAttributi adds the constant mark itself, so an attribute with
// both reads [I][C].
QString FlagAttributo(qint32 flag) {
    return (flag & FlagInvisibile) ? QStringLiteral("[I]") : QString();
}

// The attribute values after the insert, then the constant attributes of its definition.
void RiempiAttributi(int testa, int fine, const InfoEntita& inserimento, ValoriInfo& valori) {
    // The values come first and without gaps, because LeggiInfoBlocco finds the record of list row
    // n at testa + 1 + n. The first record that is not a text ends the run.
    for (int riga = testa + 1; riga <= fine; ++riga) {
        const InfoEntita& attributo = RecordEntita(riga);
        if (attributo.Tipo != 'T')
            break;
        valori.Attributi.push_back({QString::number(riga - testa), FlagAttributo(attributo.Flag),
                                    attributo.Etichetta, attributo.Testo});
    }
    const ListaInfoEntita& blocchi = StatoCAD.ListaBlocchi;
    // An insert keeps the name of its block in Testo. When no definition has that name, the list
    // holds just the values.
    const int definizione = CercaBlocco(inserimento.Testo);
    if (definizione < 0)
        return;
    // The records of a definition run from after its head to the next 'K' head or the end of the
    // list.
    for (size_t riga = definizione + 1; riga < blocchi.size(); ++riga) {
        const InfoEntita& r = *blocchi[riga];
        if (r.Ruolo == 'E' && r.Tipo == 'K')
            break;
        // Only constant definitions are listed. Their numbers carry on from the values: after two
        // values, the first constant is number 3.
        if (r.Ruolo == 'E' && r.Tipo == 'T' && r.Sottotipo == SottotipoDefinizioneAttributo &&
            (r.Flag & FlagCostante))
            valori.Attributi.push_back({QString::number(valori.Attributi.size() + 1),
                                        FlagAttributo(r.Flag) + QStringLiteral("[C]"), r.Etichetta,
                                        r.Testo});
    }
}

} // namespace

void RiempiInfoBlocco(int testa, int fine, ValoriInfo& valori) {
    valori.Parola = Traduci("Blocco");
    const InfoEntita& r = RecordEntita(testa);
    AggiungiPuntoInfo(valori, "Est", "Nord", "Quota", Traduci("Coordinate:"), r.X1, r.Y1, r.Z1);
    const QString scala = Traduci("Scala:");
    // On an insert, X2, Y2 and Z2 are scale factors, not a second point. The first two are
    // converted to the UCS axes; the elevation factor is shown as stored.
    valori.Aggiungi("Scalax", Traduci("Scala Est:"),
                    TestoLunghezzaInfo(ScalaLunghezzaXUcs(UcsDaMondo, r.X2)), CampoInfo::Numero,
                    scala);
    valori.Aggiungi("Scalay", Traduci("Scala Nord:"),
                    TestoLunghezzaInfo(ScalaLunghezzaYUcs(UcsDaMondo, r.Y2)), CampoInfo::Numero,
                    scala);
    valori.Aggiungi("Scalaz", Traduci("Scala Quota:"), TestoLunghezzaInfo(r.Z2), CampoInfo::Numero,
                    scala);
    // Shown from the user's zero direction: a stored 0 reads 0 whatever the angle settings.
    valori.Aggiungi(
        "Angolo", Traduci("Angolo di rotazione:"),
        TestoAngoloInfo(ConvertiAngolo(AngoloInternoAUtente,
                                       TrasformaAngoloRadiantiUcs(UcsDaMondo, r.Angolo1)) -
                        ConvertiAngolo(AngoloInternoAUtente, 0)),
        CampoInfo::Numero);
    for (const auto& definizione : StatoCAD.ListaBlocchi)
        if (definizione->Ruolo == 'E' && definizione->Tipo == 'K') {
            // The size is read before the name is appended, so it is that name's index: 2 for the
            // third name. If no name matches, BloccoScelto is not set here.
            if (definizione->Testo == r.Testo)
                valori.BloccoScelto = static_cast<int>(valori.NomiBlocchi.size());
            valori.NomiBlocchi.append(definizione->Testo);
        }
    valori.ConAttributi = r.Sottotipo == SottotipoConAttributi;
    if (!valori.ConAttributi)
        return;
    // [BLOCKS] ShowAttType: the attributes' list shows their flags too.
    static constexpr Impostazione<bool> TipoAttributi{FileImpostazioniCAD, "BLOCKS", "ShowAttType",
                                                      false};
    // This only concerns the display. The flag texts are filled in either way, and LeggiInfoBlocco
    // needs them to recognise constants.
    valori.ColonnaFlag = TipoAttributi.Valore();
    RiempiAttributi(testa, fine, r, valori);
}

void LeggiInfoBlocco(int testa, int fine, const ValoriInfo& valori, const ValoriInfo& prima) {
    InfoEntita& r = RecordEntita(testa);
    LeggiPuntoInfo(valori, prima, "Est", "Nord", "Quota", r.X1, r.Y1, r.Z1);
    // The typed scale goes back from UCS to world, the inverse of the conversion in
    // RiempiInfoBlocco.
    if (CampoCambiato(valori, prima, "Scalax"))
        r.X2 = ScalaLunghezzaXUcs(UcsAMondo, LeggiNumeroInfo(valori.TestoDi("Scalax")));
    if (CampoCambiato(valori, prima, "Scalay"))
        r.Y2 = ScalaLunghezzaYUcs(UcsAMondo, LeggiNumeroInfo(valori.TestoDi("Scalay")));
    LeggiReale(valori, prima, "Scalaz", r.Z2);
    // The user's zero direction is subtracted again, so a typed 0 cancels to 0 before the UCS
    // rotation is undone.
    if (CampoCambiato(valori, prima, "Angolo"))
        r.Angolo1 = TrasformaAngoloRadiantiUcs(
            UcsAMondo,
            ConvertiAngolo(AngoloUtenteAInterno, LeggiNumeroInfo(valori.TestoDi("Angolo"))) -
                ConvertiAngolo(AngoloUtenteAInterno, 0));
    // Only the name in the head record changes; the attribute records after it are not rebuilt.
    if (valori.BloccoScelto != prima.BloccoScelto && valori.BloccoScelto >= 0 &&
        valori.BloccoScelto < valori.NomiBlocchi.size())
        r.Testo = valori.NomiBlocchi[valori.BloccoScelto];
    // With the insert at row 40, list rows 0 and 1 are records 41 and 42.
    for (size_t riga = 0; riga < valori.Attributi.size() && riga < prima.Attributi.size(); ++riga) {
        const RigaAttributo& attributo = valori.Attributi[riga];
        const int posizione = testa + static_cast<int>(riga) + 1;
        // A [C] row comes from the block definition and has no record after the insert, and the
        // check against fine keeps the write within this entity.
        if (attributo.Flag.contains(QStringLiteral("[C]")) || posizione > fine ||
            attributo.Valore == prima.Attributi[riga].Valore)
            continue;
        RecordEntita(posizione).Testo = attributo.Valore;
    }
}
