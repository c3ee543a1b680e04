/*
 * Gives the layers of the drawing list their colours from one table of elements, letting values
 * stored in the survey settings file override the table's defaults. ImpostaColoriLayer settles the
 * drawing kind, walks the groups that belong to it and sets base layers and per-model layers, then
 * regenerates the drawing. The colour dialog's values pass through LeggiColoriDialogo and
 * ScriviColoriDialogo as a flat list whose order is that of the table. Both paths share the keys
 * built by ChiaveColore and the settings section chosen by how dark the background is, so what one
 * saves the other reads.
 */
#include "survey/jobs/VELColoriLayer.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/Costanti.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QFileInfo>

#include <array>

namespace {

// Colours as the scheme names them (Windows order: blue in the high byte).
constexpr int Nero = 0x000000, Rosso = 0x0000FF, Verde = 0x008000, Oliva = 0x008080,
              Arancio = 0x0081FF, VerdeMedio = 0x00C200, Lime = 0x00FF00, Giallo = 0x00FFFF,
              Blu = 0x800000, Porpora = 0x800080, Ottanio = 0x808000, BluElettrico = 0xFF0000,
              Fucsia = 0xFF00FF, Acqua = 0xFFFF00;

// Page numbers tie the rows of Elementi to the rows of OrdineGruppi. They don't set the order in
// which groups are applied: volumes are 2 but come after planimetry, which is 3.
constexpr int PaginaPunti = 0, PaginaTerreno = 1, PaginaVolumi = 2, PaginaPlanimetria = 3,
              PaginaSezioni = 4, PaginaFoglio = 5;

// clang-format off
const QList<ElementoColore> Elementi = {
    // page, group, element, button, label, suffixes, base layer, trimmed, model prefix,
    // dialog dark/light, drawing dark/light
    {PaginaPunti, "PQ", "PUNTO", "punto", "Punto", 4, "PUNTI", true, "P_", Bianco, Nero, Bianco, Nero},
    {PaginaPunti, "PQ", "NOME_PUNTO", "nomepunto", "Nome punto", 1, "NOMI", true, nullptr, Giallo, Blu, Giallo, Nero},
    {PaginaPunti, "PQ", "DESCRIZIONE", "descrizione", "Descrizione", 1, "DESCRIZ", true, nullptr, Arancio, Arancio, Verde, Nero},
    {PaginaPunti, "PQ", "QUOTA", "quota", "Quota", 4, "QUOTA", true, "Q_", Verde, Verde, Rosso, Nero},
    {PaginaPunti, "PQ", "NOTA_QUOTA", "notaquota", "Nota quota", 4, "NOTA QUOTA", true, "T_", Porpora, Porpora, Giallo, Nero},
    {PaginaPunti, "PQ", "COORDINATE", "coordinate", "Coordinate", 1, "COORDINATE", false, nullptr, Acqua, Rosso, Arancio, Nero},
    {PaginaTerreno, "DTM", "CONTORNO", "contorno", "Contorno", 4, "CONT", false, "C_", Lime, Verde, Verde, Nero},
    {PaginaTerreno, "DTM", "DISCONTINUITA", "discontinuita", "Discontinuità", 4, "DISC", false, "D_", Fucsia, Fucsia, Lime, BluElettrico},
    {PaginaTerreno, "DTM", "COLORE_TRIANGOLI", "coloretriangoli", "Colore triangoli", 4, "TRIANGOLI", false, "F_", Lime, Verde, Porpora, Lime},
    {PaginaTerreno, "DTM", "FACCIA_ALTA", "facciaalta", "Faccia alta", 4, "FA", false, "FA_", Acqua, Porpora, Rosso, Acqua},
    {PaginaTerreno, "DTM", "FACCIA_BASSA", "facciabassa", "Faccia bassa", 4, "FB", false, "FB_", Rosso, Rosso, Porpora, Rosso},
    {PaginaTerreno, "DTM", "FACCIA_NORD", "faccianord", "Faccia nord", 4, "FN", false, "FN_", Fucsia, Fucsia, Blu, Fucsia},
    {PaginaTerreno, "DTM", "FACCIA_OVEST", "facciaovest", "Faccia ovest", 4, "FO", false, "FO_", Porpora, Porpora, Ottanio, Nero},
    {PaginaTerreno, "DTM", "FACCIA_EST", "facciaest", "Faccia est", 4, "FE", false, "FE_", Verde, VerdeMedio, Verde, BluElettrico},
    {PaginaTerreno, "DTM", "FACCIA_SUD", "facciasud", "Faccia sud", 4, "FS", false, "FS_", Lime, Nero, Acqua, Lime},
    {PaginaVolumi, "V", "FALDE", "falde", "Facce triangolari", 1, "FALDE", false, nullptr, Giallo, Rosso, Lime, Nero},
    {PaginaVolumi, "V", "LINEA_PASSAGGIO", "lineapassaggio", "Linea di passaggio", 1, "LPASSAGGIO", false, nullptr, Ottanio, Ottanio, Acqua, BluElettrico},
    {PaginaPlanimetria, "SP", "RIGA_SEZIONE", "rigasezione", "Riga sezione", 4, "RIGASEZIONE", false, "SZ_", Lime, Porpora, Rosso, Nero},
    {PaginaPlanimetria, "SP", "NOME_RIGA_SEZIONE", "nomerigasez", "Nome riga sez", 1, "NOME_SEZ", false, nullptr, Bianco, Blu, Ottanio, BluElettrico},
    {PaginaPlanimetria, "SP", "NUMERI", "numeri", "Numeri", 4, "NOMERIGASEZIONE", false, "N_", Lime, Verde, Porpora, Lime},
    {PaginaPlanimetria, "SP", "NOME_PUNTO", "nomepunto", "Nome punto", 1, "NOMI", false, nullptr, Acqua, Arancio, Fucsia, Acqua},
    {PaginaPlanimetria, "SP", "NOTA", "nota", "Nota", 4, "NOTA", false, "T_", Rosso, Rosso, Verde, Rosso},
    {PaginaPlanimetria, "SP", "QUOTA", "quota", "Quota", 4, "QUOTA", false, "Q_", Fucsia, Fucsia, Giallo, Fucsia},
    {PaginaPlanimetria, "SP", "COORDINATE", "coordinate", "Coordinate", 4, "COORDINATE", false, "O_", Fucsia, Fucsia, Oliva, Nero},
    {PaginaSezioni, "S", "PROIEZIONE", "proiezione", "Proiezione", 1, "PROIEZ", false, nullptr, Giallo, Rosso, Rosso, Nero},
    {PaginaSezioni, "S", "LINEETTE", "lineette", "Lineette", 1, "LINEETTE", false, nullptr, Porpora, Porpora, Fucsia, Nero},
    {PaginaSezioni, "S", "NUMERO_PUNTO", "numeropunto", "Numero punto", 1, "NUMERI", false, nullptr, Bianco, Blu, Giallo, Nero},
    {PaginaSezioni, "S", "NOME_PUNTO", "nomepunto", "Nome punto", 1, "NOMI", false, nullptr, Verde, Verde, Ottanio, Nero},
    {PaginaSezioni, "S", "QUOTA", "quota", "Quota", 4, "QUOTA", false, "Q_", Porpora, Porpora, Lime, Nero},
    {PaginaSezioni, "S", "DISTANZA_PARZIALE", "distanzaparziale", "Distanza parziale", 4, "DISTANZAPARZIALE", false, "DPZ_", Lime, Verde, Porpora, Nero},
    {PaginaSezioni, "S", "DISTANZA_PROGRESSIVA", "distanzaprogressiva", "Distanza progressiva", 4, "DISTANZAPROGRESSIVA", false, "DPG_", Bianco, Giallo, Arancio, Nero},
    {PaginaSezioni, "S", "AREA_SEZIONE", "areasezione", "Area sezione", 1, "AREE", false, nullptr, Porpora, Porpora, Lime, Nero},
    {PaginaSezioni, "S", "RELAZIONE", "relazione", "Relazione", 1, "RELAZIONE", false, nullptr, Fucsia, Fucsia, Acqua, Nero},
    {PaginaSezioni, "S", "QUOTA_RIFERIMENTO", "quotariferimento", "Quota  riferimento", 1, "QRIF", false, nullptr, Rosso, Rosso, Verde, Nero},
    {PaginaSezioni, "S", "SCALA", "Scala", "Scala", 1, "SCALA", false, nullptr, Verde, Verde, Lime, Nero},
    {PaginaSezioni, "S", "PENDENZA_GRAFICA", "pendenzagrafica", "Pendenza grafica", 4, "PENDENZAGRAFICA", false, "PEND_", Ottanio, Blu, Acqua, Nero},
    {PaginaSezioni, "S", "PENDENZA", "pendenza", "Pendenza", 4, "PENDENZA", false, "PND_", Acqua, Ottanio, Rosso, Nero},
    {PaginaSezioni, "S", "FINCATURA", "fincatura", "Fincatura", 1, "FINCATURA", false, nullptr, Verde, VerdeMedio, Fucsia, Nero},
    {PaginaFoglio, "F", "SQUADRATURA", "squadratura", "Squadratura", 1, "SQUADRATURA", false, nullptr, Giallo, Blu, Lime, Nero},
    {PaginaFoglio, "F", "CROCI", "croci", "Croci", 1, "CROCI_", false, nullptr, Bianco, Ottanio, Verde, Nero},
    {PaginaFoglio, "F", "DATI_TECNICO", "datitecnico", "Dati tecnico", 1, "DATI_TEC", false, nullptr, Porpora, Porpora, Acqua, Nero},
    {PaginaFoglio, "F", "DATI_STATISTICI", "datistatistici", "Dati statistici", 1, "DATI_STAT", false, nullptr, Ottanio, Ottanio, BluElettrico, Nero},
};
// clang-format on

// Suffixes 2, 3 and 4: one colour per following model, whatever the element, so that the
// models tell apart on every layer. The sections' drawings print on white in black.
constexpr std::array<int, 3> SuccessiviDialogoScuro{Giallo, Verde, Rosso};
constexpr std::array<int, 3> SuccessiviDialogoChiaro{Ottanio, Verde, Rosso};
constexpr std::array<int, 3> SuccessiviDisegnoScuro{Bianco, Acqua, Porpora};
constexpr std::array<int, 3> SuccessiviDisegnoChiaro{BluElettrico, Fucsia, Rosso};
// Replaces the light drawing colours for suffixes 2 to 4 on the sections page only; the dialog
// defaults and the dark background make no such exception.
constexpr std::array<int, 3> SuccessiviSezioniChiaro{Nero, Nero, Nero};

// The sheet's crosses lie on "CROCE_PAR": the crosses' colour goes there too.
constexpr const char* LayerCrociFoglio = "CROCE_PAR";

// Three full colour bytes, 16777215: a stored value above this is refused and the default is used.
constexpr int ColoreMassimo = 0xFFFFFF;

// The groups each drawing kind recolours, in the order they are applied; the sheet comes
// last and with every kind.
struct GruppoTipi {
    int Pagina;
    std::array<bool, 7> Tipi; // by kind 0 .. 6
};
// The order decides the result, because groups share layer names and a later group overwrites an
// earlier one. With kind 0, a dark background and no stored colours, the layer QUOTA is set to
// Rosso by the points, then to Giallo by the planimetry, and ends as Lime from the sections. Kind
// 6 selects the sheet alone.
constexpr GruppoTipi OrdineGruppi[] = {
    {PaginaPunti, {true, true, true, true, false, false, false}},
    {PaginaTerreno, {true, false, true, false, false, false, false}},
    {PaginaPlanimetria, {true, false, false, false, true, true, false}},
    {PaginaVolumi, {true, false, false, true, false, false, false}},
    {PaginaSezioni, {true, false, false, false, false, true, false}},
    {PaginaFoglio, {true, true, true, true, true, true, true}},
};

FileIni ImpostazioniColori() {
    return FileIni(FileImpostazioniRilievo());
}

int LeggiColore(const FileIni& ini, const QString& sezione, const QString& chiave,
                int predefinito) {
    // Kept in 64 bits until the range test is done: 4294967296 cut down to 32 bits first would
    // pass as 0, which is black. Text that does not convert, a negative number or one above
    // ColoreMassimo gives the default.
    qint64 valore = 0;
    if (!ConvertiInteroIni(ini.LeggiTesto(sezione, chiave), valore) || valore < 0 ||
        valore > ColoreMassimo)
        return predefinito;
    return static_cast<int>(valore);
}

// The colours of one element, suffixes 1 to 4 (missing suffixes repeat the first).
std::array<int, 4> ColoriElemento(const FileIni& ini, const QString& sezione,
                                  const ElementoColore& e, bool scuro) {
    std::array<int, 4> colori{};
    // Suffix 1 must be filled first, since missing suffixes copy colori[0]. An element with
    // Suffissi 1 thus yields four equal colours. The defaults asked for are the drawing ones, not
    // those of the dialog.
    for (int s = 1; s <= 4; ++s)
        colori[static_cast<size_t>(s - 1)] =
            s > e.Suffissi ? colori[0]
                           : LeggiColore(ini, sezione, ChiaveColore(e, s),
                                         ColorePredefinito(e, s, false, scuro));
    return colori;
}

// Sets the colour of the layers called `nome` (upper case): every one, or with `spuntato`
// the first whose name, without the blanks around it, is that.
void ColoraLayer(const QString& nome, bool spuntato, int colore) {
    for (const auto& layer : StatoCAD.ListaLayer) {
        // Only the layer's own name is put in upper case here, so a caller passing lower case
        // letters in nome would match nothing.
        const QString proprio = spuntato ? layer->Nome.trimmed().toUpper() : layer->Nome.toUpper();
        if (proprio != nome)
            continue;
        layer->Colore = colore;
        if (spuntato)
            return;
    }
}

// The base layer takes the suffix 1 colour; the layers named after a model take the one that
// ScegliColoreModello picks for k. The four colours must already be complete, as ColoriElemento
// returns them.
void ColoraElemento(const ElementoColore& e, const std::array<int, 4>& colori,
                    const QStringList& modelli, int k) {
    ColoraLayer(QString::fromLatin1(e.LayerBase), e.BaseSpuntata, colori[0]);
    if (e.Pagina == PaginaFoglio && QLatin1String(e.Nome) == QLatin1String("CROCI"))
        ColoraLayer(QString::fromLatin1(LayerCrociFoglio), false, colori[0]);
    // Elements with one colour have no model prefix in the table. Without this exit a null prefix
    // would leave the bare model name as the layer name to look for.
    if (e.Suffissi < 4 || !e.PrefissoModello)
        return;
    const int colore = ScegliColoreModello(k, colori[0], colori[1], colori[2], colori[3]);
    // The name sought is prefix plus model: for PUNTO and a model called "nord" it is "P_NORD".
    // These names are compared untrimmed, and each layer that matches is coloured.
    for (const QString& modello : modelli)
        ColoraLayer(QString::fromLatin1(e.PrefissoModello) + modello.toUpper(), false, colore);
}

} // namespace

// The reference is to the static table itself, so it stays valid while the program runs. The row
// order is also the order of the lists exchanged with the dialog.
const QList<ElementoColore>& ElementiColore() {
    return Elementi;
}

// For the first element and suffix 1 the key is "PQ__PUNTO1". The group is part of it because
// element names recur: NOME_PUNTO exists under PQ, SP and S. Changing this format makes colours
// already stored unreachable, and the defaults come back.
QString ChiaveColore(const ElementoColore& elemento, int suffisso) {
    return QStringLiteral("%1__%2%3")
        .arg(QLatin1String(elemento.Gruppo), QLatin1String(elemento.Nome))
        .arg(suffisso);
}

// Built from Bottone rather than Nome, with the letter case of the table: "BitBtnPQpunto1", but
// "BitBtnSScala1".
QString BottoneColore(const ElementoColore& elemento, int suffisso) {
    return QStringLiteral("BitBtn%1%2%3")
        .arg(QLatin1String(elemento.Gruppo), QLatin1String(elemento.Bottone))
        .arg(suffisso);
}

// Suffix 1 has its own defaults in each row, while later suffixes share one set across the
// elements. For example, suffix 3 in a drawing on a light background gives Fucsia, or Nero on the
// sections page.
int ColorePredefinito(const ElementoColore& elemento, int suffisso, bool dialogo, bool scuro) {
    if (suffisso <= 1)
        return dialogo ? (scuro ? elemento.DialogoScuro : elemento.DialogoChiaro)
                       : (scuro ? elemento.DisegnoScuro : elemento.DisegnoChiaro);
    const bool sezioni = elemento.Pagina == PaginaSezioni;
    const std::array<int, 3>& successivi =
        dialogo ? (scuro ? SuccessiviDialogoScuro : SuccessiviDialogoChiaro)
                : (scuro ? SuccessiviDisegnoScuro
                         : (sezioni ? SuccessiviSezioniChiaro : SuccessiviDisegnoChiaro));
    // Suffixes 2, 3 and 4 become indexes 0, 1 and 2; anything higher is held at 4 so that the
    // index stays inside the array.
    return successivi[static_cast<size_t>(std::min(suffisso, 4) - 2)];
}

bool SfondoScuro(int sfondo) {
    // Nearer to black than to white: the sum of the three components below half their
    // greatest sum. Black (0) is dark, grey (C0C0C0) and white are light.
    const int somma = (sfondo & 0xFF) + ((sfondo >> 8) & 0xFF) + ((sfondo >> 16) & 0xFF);
    // Doubling the sum avoids the fraction in half of 765. Grey 7F7F7F sums to 381, and 762 is
    // below 765, so it is dark; 808080 sums to 384, and 768 makes it light.
    return 2 * somma < 3 * 255;
}

QString SezioneColori(int sfondo) {
    return SfondoScuro(sfondo) ? QStringLiteral("COLORE_LAYER_NERO")
                               : QStringLiteral("COLORE_LAYER_BIANCO");
}

// This is the background kept in the program settings, whereas ImpostaColoriLayer works from
// StatoCAD.ColoreSfondo.
int SfondoPreferito() {
    return CadIni::ColoreSfondo.Valore();
}

// One entry per element and suffix, in table order: PUNTO fills positions 0 to 3, NOME_PUNTO 4,
// DESCRIZIONE 5 and QUOTA 6 to 9. Adding or moving a row shifts the positions after it.
QList<int> LeggiColoriDialogo(int sfondo) {
    const FileIni ini = ImpostazioniColori();
    const QString sezione = SezioneColori(sfondo);
    const bool scuro = SfondoScuro(sfondo);
    QList<int> colori;
    for (const ElementoColore& e : Elementi)
        for (int s = 1; s <= e.Suffissi; ++s)
            colori.append(LeggiColore(ini, sezione, ChiaveColore(e, s),
                                      ColorePredefinito(e, s, true, scuro)));
    return colori;
}

// Expects the list in the order LeggiColoriDialogo produces. Each key is written, even where the
// colour equals the dialog default, so from then on the stored value also replaces the drawing
// default for that background.
bool ScriviColoriDialogo(int sfondo, const QList<int>& colori) {
    FileIni ini = ImpostazioniColori();
    const QString sezione = SezioneColori(sfondo);
    // Runs on across elements and is never reset. If the list is too short, value(i) returns 0 and
    // black is written for the remaining keys.
    qsizetype i = 0;
    for (const ElementoColore& e : Elementi)
        for (int s = 1; s <= e.Suffissi; ++s, ++i)
            if (!ini.ScriviIntero(sezione, ChiaveColore(e, s), colori.value(i))) {
                MostraErrore(TraduciFormato("Attenzione: impossibile scrivere il file %s.",
                                            {ini.NomeFile()}),
                             MB_OK | MB_ICONERROR);
                // Stops at the first key that fails; the keys after it are not attempted and the
                // earlier writes are not undone here.
                return false;
            }
    return true;
}

// The first model has its own colour and the following ones cycle through the other three: k 2, 3,
// 4 give c2, c3, c4 and k 5 gives c2 again, up to 70, which gives c4. Outside 1 to 70 the result
// is Acqua, whatever colours were passed.
int ScegliColoreModello(int k, int c1, int c2, int c3, int c4) {
    if (k == 1)
        return c1;
    if (k < 2 || k > 70)
        return Acqua;
    switch ((k - 2) % 3) {
    case 0:
        return c2;
    case 1:
        return c3;
    default:
        return c4;
    }
}

// Looks only at the start of the file name, without its folders, and respects case: "SRM_1" is
// kind 3, while "srm_1" stays ColoriPianoQuotato.
int TipoDisegnoDaNomeFile(const QString& file) {
    const QString nome = QFileInfo(file).fileName();
    const struct {
        const char* Inizio;
        int Tipo;
    } prefissi[] = {{"ND", 1},  {"CT", 1},  {"TAV_CT", 2}, {"TAV_ND", 2}, {"FT", 2},
                    {"FC", 2},  {"GR", 2},  {"TAV_FT", 2}, {"TAV_GR", 2}, {"SRM", 3},
                    {"SRC", 3}, {"SRP", 3}, {"SRS", 3},    {"SA", 4},     {"PS", 5}};
    int tipo = ColoriPianoQuotato;
    // The loop doesn't stop at a match, so the last matching prefix wins. No prefix now begins
    // with another one, so the order is free; a shorter, more general prefix would have to be
    // placed before the specific ones.
    for (const auto& p : prefissi)
        if (nome.startsWith(QLatin1String(p.Inizio), Qt::CaseSensitive))
            tipo = p.Tipo;
    return tipo;
}

void ImpostaColoriLayer(int tipo) {
    // ColoriDaNomeFile is a request, not a kind, and has to be resolved before tipo is used as an
    // index below.
    if (tipo == ColoriDaNomeFile)
        tipo = TipoDisegnoDaNomeFile(StatoCAD.FileDisegno);
    const FileIni ini = ImpostazioniColori();
    // The first five characters of the stored layer name are skipped and the rest is read as the
    // model number. If 12 follows them, k is 12, (12 - 2) % 3 is 1, and the model layers take the
    // suffix 3 colour.
    const int k = ConvertiTestoIntero(ZovIni::UltimoStratoPlanimetria.Valore().mid(5));
    const QString sezione = SezioneColori(StatoCAD.ColoreSfondo);
    const bool scuro = SfondoScuro(StatoCAD.ColoreSfondo);
    const QString lavoro = GlobaliLavoro.NomeLavoro.trimmed();
    // With a blank job name or "?" no model names are looked up, and only the base layers and the
    // sheet's crosses are coloured.
    const QStringList modelli =
        lavoro.isEmpty() || lavoro == u"?" ? QStringList() : LeggiNomiModelliPunti(nullptr, lavoro);
    for (const GruppoTipi& gruppo : OrdineGruppi) {
        // The bounds are tested before the array is indexed, so a kind outside 0 to 6 selects no
        // group here and only the sheet is coloured.
        const bool delTipo = tipo >= 0 && tipo < static_cast<int>(gruppo.Tipi.size()) &&
                             gruppo.Tipi[static_cast<size_t>(tipo)];
        if (!delTipo && gruppo.Pagina != PaginaFoglio)
            continue;
        for (const ElementoColore& e : Elementi)
            if (e.Pagina == gruppo.Pagina)
                ColoraElemento(e, ColoriElemento(ini, sezione, e, scuro), modelli, k);
    }
    // Done once after all the groups, so a layer that several of them set is regenerated with its
    // final colour only.
    RigeneraDisegno(true);
}
