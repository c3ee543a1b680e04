#pragma once
// What the preferences edit: the interface and drawing settings of CAD.INI the user may change,
// read from the engine state (and from the file for those it keeps alone), checked whole,
// put into the state and written to CAD.INI in one replacement of the file.
#include <QString>

#include <array>

struct Preferenze {
    // "Desktop": the main toolbar and the scroll bars (1 shown), the full-screen cursor, the
    // background, control-point and 3D background colours (Windows RGB).
    int BarraStrumenti = 1;
    int BarreScorrimento = 1;
    int ColoreSfondo = 0;
    int ColoreEvidenziazione = 0xFF0000;
    bool CursoreACAD = false;
    // "Formati": decimals and format of the coordinates, their order (1 north first), the
    // decimals of angles.
    int PrecisioneCoordinate = 4;
    QString FormatoCoordinate;
    int OrdineCoordinate = 0;
    // "Varie".
    bool AutosalvataggioAttivo = false;
    int MinutiAutosalvataggio = 1;
    bool AutosalvataggioProgressivo = false;
    double IncrementoZoom = 2;
    int LimiteTratteggio = 1000;
    int LimiteTipoLinea = 50000;
    // "Prototipi".
    QString Prototipo1, Prototipo2, Prototipo3, PrototipoCad;
    bool ChiedereProtCad = true;
    // "Varie2".
    double QuotaDefault = 0;
    int PrecisioneAngoli = 3;
    double PrecisioneCerchio = 100;
    bool DisegnaTestiPunti = true;
    int Rigenera = 1;
    // "Lingua".
    int Lingua = 0;
    int PrecisionePolilinea = 4;
    double ArrotondamentoPolilinea = 0.5;
    // "Editor": 0 the program's own, 1 `AltroEditor`.
    int TipoEditor = 0;
    QString AltroEditor;
    int ColoreSfondo3D = 0xFFFFFF;
};

// The values as the engine holds them; those it does not hold (prototypes, editor, 3D
// background, toolbar and scroll bars) as CAD.INI has them.
Preferenze PreferenzeCorrenti();
// Into the engine state.
void ApplicaPreferenze(const Preferenze& preferenze);
// Into CAD.INI, every key in one replacement of the file; false when it cannot be written
// (the file as it was).
bool ScriviPreferenze(const Preferenze& preferenze);

// The colours the lists offer, in their order: background "Nero", "Grigio", "Bianco";
// control point "Nero", "Rosso", "Verde", "Blu", "Giallo", "Azzurro", "Magenta", "Bianco".
inline constexpr std::array<int, 3> ColoriSfondoOfferti{0x000000, 0xC0C0C0, 0xFFFFFF};
inline constexpr std::array<int, 8> ColoriPuntoControlloOfferti{
    0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0xFFFFFF};
// The row of a colour in the list; a colour the list lacks shows as `predefinita`.
template <size_t N> int RigaColore(const std::array<int, N>& colori, int colore, int predefinita) {
    for (size_t i = 0; i < N; ++i)
        if (colori[i] == colore)
            return static_cast<int>(i);
    return predefinita;
}

// The coordinate format: the three fixed texts around the two values of `decimali` decimals,
// and back: the texts before, between and after the two values of a format.
QString ComponiFormatoCoordinate(const std::array<QString, 3>& testi, int decimali);
std::array<QString, 3> DividiFormatoCoordinate(const QString& formato, int decimali);
// 33.333333 for both coordinates as the format shows them; the refusal when a text holds "%".
QString EsempioCoordinate(const std::array<QString, 3>& testi, int decimali);
// The translated refusal of a fixed text of the format, empty when it is taken.
QString ControllaTestoFormato(const QString& testo);

// The fields checked when the user leaves them, and again, all of them, before Ok applies
// anything.
enum class CampoNumerico {
    Fattore,
    Limite,
    LimiteTipoLinea,
    Quota,
    PrecisioneCerchi,
    Arrotondamento
};
// The translated refusal of the text of a field, empty when it is taken.
QString ControllaCampo(CampoNumerico campo, const QString& testo);
