/*
 * Fills the information dialog of one ellipse from its record and writes the edits back.
 * MostraDatiEllisse shows the record in UCS terms; ReagisciEllisse, hooked in by
 * RiempiInfoEllisse, passes an edited field through Applica into the record and shows everything
 * again. After the dialog, LeggiInfoEllisse calls SalvaDatiEllisse, which applies what is still
 * pending and puts angles and axes in order. They all work on the record itself, which changes
 * while the dialog is still open, so an undo copy has to be taken before that.
 */
#include "cad/kinds/CADInfoEllisse.h"

#include "cad/kinds/CADFunzioniEllisse.h"
#include "cad/kinds/CADInfoEntita.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometriaEllisse.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADUcs.h"
#include "platform/Traduzione.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double GiroEllisse = 2 * std::numbers::pi;

// The fields the user edits, in the order pending edits are applied.
constexpr std::array CampiEllisse = {"EEstC",      "ENordC",    "EQuotaC",  "ERotaz", "ERaggioMag",
                                     "ERaggioMin", "ERapRaggi", "EAngIniz", "EAngFin"};

// The ellipse as the dialog shows it: centre and major semi-axis vector in the UCS.
struct EllisseUcs {
    double CX = 0, CY = 0, CZ = 0;
    double VX = 0, VY = 0, VZ = 0;
    double A = 0;
};

// X2, Y2 are an offset from the centre, so both the centre and the axis end are transformed and
// then subtracted, which cancels the shift of the UCS origin. Z2 is an elevation like Z1
// (ImpostaAsse sets them equal), so nothing is added to it.
EllisseUcs InUcs(const InfoEntita& e) {
    EllisseUcs u;
    u.CX = TrasformaXUcs(UcsDaMondo, e.X1, e.Y1);
    u.CY = TrasformaYUcs(UcsDaMondo, e.X1, e.Y1);
    u.CZ = TrasformaQuotaUcs(UcsDaMondo, e.Z1);
    const double ex = e.X1 + e.X2, ey = e.Y1 + e.Y2;
    u.VX = TrasformaXUcs(UcsDaMondo, ex, ey) - u.CX;
    u.VY = TrasformaYUcs(UcsDaMondo, ex, ey) - u.CY;
    u.VZ = TrasformaQuotaUcs(UcsDaMondo, e.Z2) - u.CZ;
    u.A = std::hypot(u.VX, u.VY);
    return u;
}

// World length per UCS length along the axis: the semi-axes go back through the scale they
// were shown with.
double ScalaAsse(const InfoEntita& e) {
    const double ucs = InUcs(e).A;
    // A record axis of 10 shown as 5 gives 2, so a typed 6 is stored as 12. An axis of no length
    // has no scale to offer and counts as 1.
    return ucs > 0 ? std::hypot(e.X2, e.Y2) / ucs : 1.0;
}

// The end angle shown a last decimal short of the whole turn in radians, so that it does not
// read as 0: that text reads back as the whole turn.
double DecimaleAngolo() {
    return std::pow(10.0, -StatoCAD.PrecisioneAngoli);
}

QString TestoAngoloFinale(double polare) {
    const bool radianti = StatoCAD.FattoreAngoli == 1;
    // With 4 decimals 2*pi radians would print as 6.2832; less 0.0001 it prints as 6.2831. In
    // other units nothing is taken off.
    return TestoAngoloInfo(
        ConvertiAngolo(AngoloInternoAUtente, radianti ? polare - DecimaleAngolo() : polare));
}

double LeggiCampo(const ValoriInfo& v, const char* nome) {
    return LeggiNumeroInfo(v.TestoDi(nome));
}

void Poni(ValoriInfo& v, const char* nome, const char* didascalia, const QString& testo,
          CampoInfo::Controllo tipo, const char* gruppo = nullptr) {
    // The first call builds the field. Later ones renew its text through Mostra, which renews the
    // baseline too, so a field shown again no longer counts as changed.
    if (v.Campo(nome))
        v.Mostra(nome, testo);
    else
        v.Aggiungi(nome, Traduci(didascalia), testo, tipo, gruppo ? Traduci(gruppo) : QString());
}

void ImpostaAsse(InfoEntita& e, double a, double direzione) {
    e.X2 = a * std::cos(direzione);
    e.Y2 = a * std::sin(direzione);
    e.Z2 = e.Z1;
}

double ParametroDaTesto(const ValoriInfo& v, const char* nome, double rapporto) {
    const QString testo = v.TestoDi(nome);
    // Compared as text: 6.2831 converted as a number would fall short of 2*pi and leave the
    // ellipse open.
    if (testo == TestoAngoloFinale(GiroEllisse))
        return GiroEllisse;
    // The text is the angle seen from the centre while the record holds the ellipse parameter;
    // away from the axes the two agree only at ratio 1.
    return ParametroDaAngoloEllisse(ConvertiAngolo(AngoloUtenteAInterno, LeggiNumeroInfo(testo)),
                                    rapporto);
}

// One edited field written into the record.
void Applica(InfoEntita& e, const ValoriInfo& v, const QString& nome) {
    const double aMondo = std::hypot(e.X2, e.Y2);
    const double direzione = std::atan2(e.Y2, e.X2);
    if (nome == QLatin1String("EEstC") || nome == QLatin1String("ENordC")) {
        // Both are read whichever was edited, since in a turned UCS each world coordinate depends
        // on east and north together.
        const double est = LeggiCampo(v, "EEstC"), nord = LeggiCampo(v, "ENordC");
        e.X1 = TrasformaXUcs(UcsAMondo, est, nord);
        e.Y1 = TrasformaYUcs(UcsAMondo, est, nord);
    } else if (nome == QLatin1String("EQuotaC")) {
        e.Z1 = TrasformaQuotaUcs(UcsAMondo, LeggiCampo(v, "EQuotaC"));
    } else if (nome == QLatin1String("ERotaz")) {
        ImpostaAsse(e, aMondo,
                    TrasformaAngoloRadiantiUcs(
                        UcsAMondo, ConvertiAngolo(AngoloUtenteAInterno, LeggiCampo(v, "ERotaz"))));
    } else if (nome == QLatin1String("ERaggioMag")) {
        // The minor semi-axis keeps its length.
        const double a = LeggiCampo(v, "ERaggioMag") * ScalaAsse(e);
        // Taken from the old axis, before ImpostaAsse replaces it. Semi-axes 10 and 4 (ratio 0.4)
        // with 20 typed at scale 1 give ratio 4 / 20 = 0.2, so the minor one is still 4.
        const double b = aMondo * e.Misura;
        if (aMondo > 0)
            e.Misura = b / a;
        ImpostaAsse(e, a, direzione);
    } else if (nome == QLatin1String("ERaggioMin")) {
        // The ratio may exceed 1 here: 15 typed against a major semi-axis of 10 gives 1.5. It
        // stays so while the dialog is open; SalvaDatiEllisse has the axes put in order at the
        // end.
        if (aMondo > 0)
            e.Misura = LeggiCampo(v, "ERaggioMin") * ScalaAsse(e) / aMondo;
    } else if (nome == QLatin1String("ERapRaggi")) {
        e.Misura = LeggiCampo(v, "ERapRaggi");
    } else if (nome == QLatin1String("EAngIniz")) {
        // Converted with the ratio the record has now, so a pending change of radius or ratio must
        // be applied before the angles.
        e.Angolo1 = ParametroDaTesto(v, "EAngIniz", e.Misura);
    } else if (nome == QLatin1String("EAngFin")) {
        e.Angolo2 = ParametroDaTesto(v, "EAngFin", e.Misura);
    }
}

// Tells the entry fields from the labels, whose derived values are never written back.
bool CampoEllisse(const QString& nome) {
    for (const char* campo : CampiEllisse)
        if (nome == QLatin1String(campo))
            return true;
    return false;
}

QString ReagisciEllisse(ValoriInfo& v, const QString& nome) {
    const CampoInfo* campo = v.Campo(nome);
    if (!campo || !CampoEllisse(nome) || !v.Cambiato(nome) || !CampoValido(*campo))
        return {};
    // Written first, then shown again from the record, which resets every baseline. Modificato
    // remembers the edit, because afterwards no field looks changed and SalvaDatiEllisse would
    // skip its final ordering.
    Applica(RecordEntita(v.Riga), v, nome);
    v.Modificato = true;
    MostraDatiEllisse(v.Riga, v);
    return {};
}

} // namespace

void MostraDatiEllisse(int riga, ValoriInfo& v) {
    const InfoEntita& e = RecordEntita(riga);
    const EllisseUcs u = InUcs(e);
    const double k = e.Misura;
    const double b = u.A * k;
    const double rotazione = CalcolaAngoloDirezione(0, 0, u.VX, u.VY);
    const double t1 = e.Angolo1, t2 = e.Angolo2;
    const double polareInizio = AngoloDaParametroEllisse(t1, k);
    double polareFine = AngoloDaParametroEllisse(t2, k);
    // A whole turn is set outright, whatever the conversion gives for it, so that its text is the
    // one ParametroDaTesto recognises.
    if (std::abs(t2 - GiroEllisse) < TolleranzaGeometrica)
        polareFine = GiroEllisse;
    v.Riga = riga;
    const char* centro = "Coordinate centro:";
    Poni(v, "EEstC", "Est:", TestoLunghezzaInfo(u.CX), CampoInfo::Numero, centro);
    Poni(v, "ENordC", "Nord:", TestoLunghezzaInfo(u.CY), CampoInfo::Numero, centro);
    Poni(v, "EQuotaC", "Quota:", TestoLunghezzaInfo(u.CZ), CampoInfo::Numero, centro);
    Poni(v, "ERotaz",
         "Rotazione assi:", TestoAngoloInfo(ConvertiAngolo(AngoloInternoAUtente, rotazione)),
         CampoInfo::Numero);
    Poni(v, "ERaggioMag", "Raggio maggiore:", TestoLunghezzaInfo(u.A), CampoInfo::Positivo);
    Poni(v, "ERaggioMin", "Raggio minore:", TestoLunghezzaInfo(b), CampoInfo::Positivo);
    Poni(v, "ERapRaggi", "Rapporto raggi:", TestoLunghezzaInfo(k), CampoInfo::Positivo);
    Poni(v, "EAngIniz",
         "Angolo iniziale:", TestoAngoloInfo(ConvertiAngolo(AngoloInternoAUtente, polareInizio)),
         CampoInfo::Numero);
    Poni(v, "EAngFin", "Angolo finale:", TestoAngoloFinale(polareFine), CampoInfo::Numero);
    for (const auto& [n, gruppo, t] :
         {std::tuple{"1", "Punto iniziale:", t1}, std::tuple{"2", "Punto finale:", t2}}) {
        double x = 0, y = 0;
        // Takes the parameter, not the polar angle shown above. Lengths, rotation and centre are
        // the UCS ones, so the point needs no further transformation.
        CalcolaPuntoEllisse(x, y, u.A, b, rotazione, u.CX, u.CY, t);
        const QByteArray numero(n);
        Poni(v, ("Est" + numero).constData(), "Est:", TestoLunghezzaInfo(x), CampoInfo::Etichetta,
             gruppo);
        Poni(v, ("Nord" + numero).constData(), "Nord:", TestoLunghezzaInfo(y), CampoInfo::Etichetta,
             gruppo);
        Poni(v, ("Quota" + numero).constData(), "Quota:", TestoLunghezzaInfo(u.CZ),
             CampoInfo::Etichetta, gruppo);
    }
    Poni(v, "LAssMagX", "X asse maggiore:", TestoLunghezzaInfo(u.VX), CampoInfo::Etichetta);
    Poni(v, "LAssMagY", "Y asse maggiore:", TestoLunghezzaInfo(u.VY), CampoInfo::Etichetta);
    Poni(v, "LAssMagZ", "Z asse maggiore:", TestoLunghezzaInfo(u.VZ), CampoInfo::Etichetta);
    Poni(v, "LSviluppo", "Sviluppo:",
         TestoLunghezzaInfo(CalcolaLunghezzaEllisse(u.CX, u.CY, u.CZ, u.VX, u.VY, u.VZ, k, t1, t2)),
         CampoInfo::Etichetta);
    // The area of the full ellipse, also when the angles leave only an arc: 10 and 4 give about
    // 125.66.
    Poni(v, "LArea", "Area:", TestoLunghezzaInfo(u.A * b * std::numbers::pi), CampoInfo::Etichetta);
}

void SalvaDatiEllisse(int riga, const ValoriInfo& v) {
    InfoEntita& e = RecordEntita(riga);
    bool modificato = v.Modificato;
    // The order of CampiEllisse counts, as each edit starts from the record the previous one left.
    // With semi-axes 10 and 4, pending radii 20 and 6 give ratio 0.2 and then 6 / 20 = 0.3; a
    // pending ratio comes later and overrides both.
    for (const char* nome : CampiEllisse) {
        const CampoInfo* campo = v.Campo(nome);
        if (campo && v.Cambiato(nome) && CampoValido(*campo)) {
            Applica(e, v, nome);
            modificato = true;
        }
    }
    if (!modificato)
        return;
    // An end angle of 0 with a start of 0 also means the whole ellipse, not an empty arc. This
    // case is settled before NormalizzaAngolo, so that the end stays exactly 2*pi.
    const bool intera = std::abs(e.Angolo1) < TolleranzaGeometrica &&
                        (std::abs(e.Angolo2 - GiroEllisse) < TolleranzaGeometrica ||
                         std::abs(e.Angolo2) < TolleranzaGeometrica);
    if (intera) {
        e.Angolo1 = 0;
        e.Angolo2 = GiroEllisse;
    } else {
        e.Angolo1 = NormalizzaAngolo(e.Angolo1);
        e.Angolo2 = NormalizzaAngolo(e.Angolo2);
    }
    NormalizzaAssiEllisse(riga);
}

void RiempiInfoEllisse(int testa, int, ValoriInfo& v) {
    v.Parola = Traduci("Ellisse");
    // Without this LeggiComuni would ignore a line type chosen in the dialog.
    v.ConTipoLinea = true;
    v.Reagisci = ReagisciEllisse;
    MostraDatiEllisse(testa, v);
}

// The values from before the dialog are not needed: Cambiato compares with the text last shown.
// Against the first values, an edit already applied by ReagisciEllisse would look pending again.
void LeggiInfoEllisse(int testa, int, const ValoriInfo& v, const ValoriInfo&) {
    SalvaDatiEllisse(testa, v);
}
