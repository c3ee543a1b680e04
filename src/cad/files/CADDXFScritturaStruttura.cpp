// What a file from version 2000 on holds beside the drawing, as a new drawing of that version
// has it: the classes of its objects, the tables of views and coordinate systems, the block
// records, and the OBJECTS section with its root dictionary, the layouts of model and paper
// space and the standard styles, plot style and materials other programs look for.
#include "cad/files/CADDXFScrittura.h"

#include "foundation/CADGlobali.h"

#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace ScritturaDXF {

namespace {

struct ClasseDXF {
    const char* Nome;
    const char* Classe;
    const char* Applicazione;
    int Flag;
};

// The classes a new drawing declares: the objects written below among them.
constexpr ClasseDXF Classi[] = {
    {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", "ObjectDBX Classes", 0},
    {"SUN", "AcDbSun", "SCENEOE", 1153},
    {"VISUALSTYLE", "AcDbVisualStyle", "ObjectDBX Classes", 4095},
    {"MATERIAL", "AcDbMaterial", "ObjectDBX Classes", 1153},
    {"SCALE", "AcDbScale", "ObjectDBX Classes", 1153},
    {"TABLESTYLE", "AcDbTableStyle", "ObjectDBX Classes", 4095},
    {"MLEADERSTYLE", "AcDbMLeaderStyle", "ACDB_MLEADERSTYLE_CLASS", 4095},
    {"DICTIONARYVAR", "AcDbDictionaryVar", "ObjectDBX Classes", 0},
    {"CELLSTYLEMAP", "AcDbCellStyleMap", "ObjectDBX Classes", 1152},
    {"MENTALRAYRENDERSETTINGS", "AcDbMentalRayRenderSettings", "SCENEOE", 1024},
    {"ACDBDETAILVIEWSTYLE", "AcDbDetailViewStyle", "ObjectDBX Classes", 1025},
    {"ACDBSECTIONVIEWSTYLE", "AcDbSectionViewStyle", "ObjectDBX Classes", 1025},
    {"RASTERVARIABLES", "AcDbRasterVariables", "ISM", 0},
    {"ACDBPLACEHOLDER", "AcDbPlaceHolder", "ObjectDBX Classes", 0},
    {"LAYOUT", "AcDbLayout", "ObjectDBX Classes", 0},
};

// AcadVer of version 2004, from which a class counts its instances.
constexpr int Versione2004 = 7;

// The dictionaries of the root dictionary, in its order.
enum Dizionario : size_t {
    Colori,
    Gruppi,
    Layout,
    Materiali,
    StiliMultidirettrice,
    StiliMultilinea,
    ImpostazioniStampa,
    StiliStampa,
    Scale,
    StiliTabella,
    StiliVisuali,
    NumeroDizionari
};
constexpr const char* NomiDizionari[NumeroDizionari] = {
    "ACAD_COLOR",        "ACAD_GROUP",      "ACAD_LAYOUT",       "ACAD_MATERIAL",
    "ACAD_MLEADERSTYLE", "ACAD_MLINESTYLE", "ACAD_PLOTSETTINGS", "ACAD_PLOTSTYLENAME",
    "ACAD_SCALELIST",    "ACAD_TABLESTYLE", "ACAD_VISUALSTYLE"};

constexpr const char* NomiMateriali[] = {"ByBlock", "ByLayer", "Global"};

using GruppoFisso = std::pair<int, const char*>;

void ScriviGruppiFissi(UscitaDXF& uscita, std::span<const GruppoFisso> gruppi) {
    for (const auto& [codice, valore] : gruppi)
        uscita.Gruppo(codice, valore);
}

// A viewport's settings about its centre and height: the view's corner and direction, lens,
// snap, grid and modes of a new drawing.
constexpr GruppoFisso VistaAttiva[] = {{13, "0"},   {23, "0"},   {14, "0.5"}, {24, "0.5"},
                                       {15, "0.5"}, {25, "0.5"}, {16, "0"},   {26, "0"},
                                       {36, "1"},   {17, "0"},   {27, "0"},   {37, "0"}};
constexpr GruppoFisso VistaModi[] = {{41, "1.34"}, {42, "50"}, {43, "0"},    {44, "0"}, {50, "0"},
                                     {51, "0"},    {71, "0"},  {72, "1000"}, {73, "1"}, {74, "3"},
                                     {75, "0"},    {76, "0"},  {77, "0"},    {78, "0"}};
// A layout's plot settings on an A3 sheet, its paper, and its limits, extents and axes.
constexpr GruppoFisso Stampa[] = {
    {1, ""},     {2, "none_device"}, {4, "ISO_A3_(420.00_x_297.00_MM)"},
    {6, ""},     {40, "7.5"},        {41, "20"},
    {42, "7.5"}, {43, "20"},         {44, "420"},
    {45, "297"}, {46, "0"},          {47, "0"},
    {48, "0"},   {49, "0"},          {140, "0"},
    {141, "0"},  {142, "1"},         {143, "1"}};
constexpr GruppoFisso Foglio[] = {{72, "1"},  {73, "1"},  {74, "5"}, {7, ""},
                                  {75, "16"}, {76, "0"},  {77, "2"}, {78, "300"},
                                  {147, "1"}, {148, "0"}, {149, "0"}};
constexpr GruppoFisso Limiti[] = {
    {10, "0"},     {20, "0"},      {30, "0"},      {11, "420"},    {21, "297"},
    {12, "0"},     {22, "0"},      {32, "0"},      {14, "1e+20"},  {24, "1e+20"},
    {34, "1e+20"}, {15, "-1e+20"}, {25, "-1e+20"}, {35, "-1e+20"}, {146, "0"},
    {13, "0"},     {23, "0"},      {33, "0"},      {16, "1"},      {26, "0"},
    {36, "0"},     {17, "0"},      {27, "1"},      {37, "0"},      {76, "1"}};
// The standard multiline style: two lines half a unit either side.
constexpr GruppoFisso Multilinea[] = {{2, "Standard"}, {70, "0"},      {3, ""},      {62, "256"},
                                      {51, "90"},      {52, "90"},     {71, "2"},    {49, "0.5"},
                                      {62, "256"},     {6, "BYLAYER"}, {49, "-0.5"}, {62, "256"},
                                      {6, "BYLAYER"}};

} // namespace

void ScrittoreDXF::ScriviSezioneClassi() {
    Out->Gruppo(0, "SECTION");
    Out->Gruppo(2, "CLASSES");
    for (const ClasseDXF& classe : Classi) {
        Out->Gruppo(0, "CLASS");
        Out->Gruppo(1, classe.Nome);
        Out->Gruppo(2, classe.Classe);
        Out->Gruppo(3, classe.Applicazione);
        Out->Intero(90, classe.Flag);
        if (O.AcadVer >= Versione2004)
            Out->Gruppo(91, "0");
        Out->Gruppo(280, "0");
        Out->Gruppo(281, "0");
    }
    Out->Gruppo(0, "ENDSEC");
}

void ScrittoreDXF::ScriviTabellaVuota(std::string_view nome) {
    InizioTabella(nome, 0);
    Out->Gruppo(0, "ENDTAB");
}

// The active viewport, showing the drawing's extents: a reader that opens on it sees the
// drawing whole.
void ScrittoreDXF::ScriviTabellaVista() {
    InizioTabella("VPORT", 1);
    TestaRecordTabella("VPORT", "AcDbViewportTableRecord");
    Out->Gruppo(2, "*Active");
    Out->Gruppo(70, "0");
    Punto(10, 0, 0, 0);
    Out->Gruppo(11, "1");
    Out->Gruppo(21, "1");
    const bool estensione = StatoCAD.EstensioneMaxX > StatoCAD.EstensioneMinX &&
                            StatoCAD.EstensioneMaxY > StatoCAD.EstensioneMinY;
    const double altezza =
        estensione ? (StatoCAD.EstensioneMaxY - StatoCAD.EstensioneMinY) * 1.1 : 1000;
    Out->Reale(12, estensione ? (StatoCAD.EstensioneMinX + StatoCAD.EstensioneMaxX) / 2 : 0,
               O.Decimali);
    Out->Reale(22, estensione ? (StatoCAD.EstensioneMinY + StatoCAD.EstensioneMaxY) / 2 : 0,
               O.Decimali);
    ScriviGruppiFissi(*Out, VistaAttiva);
    Out->Reale(40, altezza, O.Decimali);
    ScriviGruppiFissi(*Out, VistaModi);
    Out->Gruppo(0, "ENDTAB");
}

// A record for each definition written, the model and paper space's pointing to their layout.
void ScrittoreDXF::ScriviTabellaRecordBlocchi() {
    InizioTabella("BLOCK_RECORD", RecordBlocchi.size());
    for (const RecordBloccoDXF& blocco : RecordBlocchi) {
        TestaRecordTabella("BLOCK_RECORD", "AcDbBlockTableRecord", blocco.Record);
        Out->Gruppo(2, blocco.Nome);
        if (blocco.Layout != 0)
            Out->Esadecimale(340, blocco.Layout);
    }
    Out->Gruppo(0, "ENDTAB");
}

void ScrittoreDXF::TestaOggetto(std::string_view tipo, qint64 handle, qint64 proprietario,
                                std::string_view classe) {
    Out->Gruppo(0, tipo);
    Out->Esadecimale(5, handle);
    Out->Esadecimale(330, proprietario);
    if (!classe.empty())
        Out->Gruppo(100, classe);
}

void ScrittoreDXF::ScriviDizionario(qint64 handle, qint64 proprietario,
                                    const std::vector<std::pair<QByteArray, qint64>>& voci,
                                    std::string_view tipo) {
    TestaOggetto(tipo, handle, proprietario, "AcDbDictionary");
    Out->Gruppo(281, "1");
    for (const auto& [chiave, oggetto] : voci) {
        Out->Gruppo(3, chiave);
        Out->Esadecimale(350, oggetto);
    }
}

// A layout on an A3 sheet, as a new drawing has them: the model's and the first of paper.
void ScrittoreDXF::ScriviLayoutDXF(qint64 handle, qint64 dizionario,
                                   const RecordBloccoDXF& blocco) {
    const bool modello = blocco.Nome == NomeSpazioModello;
    TestaOggetto("LAYOUT", handle, dizionario, "AcDbPlotSettings");
    ScriviGruppiFissi(*Out, Stampa);
    Out->Gruppo(70, modello ? "1024" : "0");
    ScriviGruppiFissi(*Out, Foglio);
    Out->Gruppo(100, "AcDbLayout");
    Out->Gruppo(1, modello ? "Model" : "Layout1");
    Out->Gruppo(70, "1");
    Out->Gruppo(71, modello ? "0" : "1");
    ScriviGruppiFissi(*Out, Limiti);
    Out->Esadecimale(330, blocco.Record);
}

// The root dictionary and its dictionaries, each object owned by the dictionary that names
// it: the layouts of the model and paper space's blocks, the standard multiline and
// multileader styles, the materials, and the default plot style the layers name.
void ScrittoreDXF::ScriviSezioneOggetti() {
    Out->Gruppo(0, "SECTION");
    Out->Gruppo(2, "OBJECTS");
    const qint64 radice = NuovoHandle();
    std::array<qint64, NumeroDizionari> dizionari{};
    std::vector<std::pair<QByteArray, qint64>> vociRadice;
    for (size_t d = 0; d < NumeroDizionari; ++d) {
        dizionari[d] = NuovoHandle();
        vociRadice.emplace_back(NomiDizionari[d], dizionari[d]);
    }
    std::vector<std::pair<QByteArray, qint64>> layout, materiali;
    for (RecordBloccoDXF& blocco : RecordBlocchi)
        if (blocco.Nome == NomeSpazioModello || blocco.Nome == NomeSpazioCarta) {
            blocco.Layout = NuovoHandle();
            layout.emplace_back(blocco.Nome == NomeSpazioModello ? "Model" : "Layout1",
                                blocco.Layout);
        }
    for (const char* nome : NomiMateriali)
        materiali.emplace_back(nome, NuovoHandle());
    const qint64 multilinea = NuovoHandle(), multidirettrice = NuovoHandle();
    SegnapostoStileStampa = NuovoHandle();
    StileTestoStandard = NuovoHandle();

    ScriviDizionario(radice, 0, vociRadice);
    for (size_t d = 0; d < NumeroDizionari; ++d) {
        std::vector<std::pair<QByteArray, qint64>> voci;
        if (d == Layout)
            voci = layout;
        else if (d == Materiali)
            voci = materiali;
        else if (d == StiliMultilinea)
            voci = {{"Standard", multilinea}};
        else if (d == StiliMultidirettrice)
            voci = {{"Standard", multidirettrice}};
        else if (d == StiliStampa)
            voci = {{"Normal", SegnapostoStileStampa}};
        if (d != StiliStampa) {
            ScriviDizionario(dizionari[d], radice, voci);
            continue;
        }
        // The plot styles have a default, the one every layer names.
        ScriviDizionario(dizionari[d], radice, voci, "ACDBDICTIONARYWDFLT");
        Out->Gruppo(100, "AcDbDictionaryWithDefault");
        Out->Esadecimale(340, SegnapostoStileStampa);
    }
    TestaOggetto("ACDBPLACEHOLDER", SegnapostoStileStampa, dizionari[StiliStampa], {});
    for (const RecordBloccoDXF& blocco : RecordBlocchi)
        if (blocco.Layout != 0)
            ScriviLayoutDXF(blocco.Layout, dizionari[Layout], blocco);
    for (const auto& [nome, handle] : materiali) {
        TestaOggetto("MATERIAL", handle, dizionari[Materiali], "AcDbMaterial");
        Out->Gruppo(1, nome);
    }
    TestaOggetto("MLINESTYLE", multilinea, dizionari[StiliMultilinea], "AcDbMlineStyle");
    ScriviGruppiFissi(*Out, Multilinea);
    TestaOggetto("MLEADERSTYLE", multidirettrice, dizionari[StiliMultidirettrice],
                 "AcDbMLeaderStyle");
    Out->Gruppo(3, "Standard");
    Out->Esadecimale(342, StileTestoStandard);
    Out->Gruppo(0, "ENDSEC");
}

} // namespace ScritturaDXF
