/*
 * Writes the current job as a text file for the handheld: a [Punti] section, then a [Triangoli]
 * section. Field bytes go from the table into the writer's line buffer with just their padding
 * removed, without a detour through QString. ScriviFilePalmare opens the two tables in turn and
 * shares one cache of model names between the sections. EsportaLavoroPalmare adds the error
 * message and the offer to open the result.
 */
#include "survey/jobs/VELEsportaPalmare.h"

#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Codifica.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "print/REMain.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELConsegnaFile.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"

#include <QtEndian>

#include <bit>
#include <deque>
#include <string>
#include <string_view>

namespace {

QString LavoroDaEsportare() {
    return GlobaliLavoro.NomeLavoro.trimmed();
}

// A field's text without the spaces that pad it. Numbers stand right-aligned and names
// left-aligned in wide fields, so that most of the bytes looked at are padding: they are
// passed over eight at a time.
std::string_view SenzaSpaziPalmare(std::string_view testo) {
    constexpr quint64 Spazi = 0x2020202020202020ull;
    while (testo.size() >= 8) {
        // A blank byte becomes 0 after the XOR, and the little-endian load puts the first
        // character in the lowest byte, so the trailing zero bits divided by 8 count the leading
        // blanks. Three blanks before "0" give 24 + 4 bits, and 28 / 8 is 3; eight blanks give 64
        // bits and the loop goes on.
        const quint64 diversi = qFromLittleEndian<quint64>(testo.data()) ^ Spazi;
        testo.remove_prefix(size_t(std::countr_zero(diversi) / 8));
        if (diversi != 0)
            break;
    }
    while (!testo.empty() && testo.front() == ' ')
        testo.remove_prefix(1);
    while (testo.size() >= 8) {
        // The mirror image: the last character sits in the highest byte, hence the leading zero
        // bits.
        const quint64 diversi = qFromLittleEndian<quint64>(testo.data() + testo.size() - 8) ^ Spazi;
        testo.remove_suffix(size_t(std::countl_zero(diversi) / 8));
        if (diversi != 0)
            break;
    }
    while (!testo.empty() && testo.back() == ' ')
        testo.remove_suffix(1);
    return testo;
}

// A line's field as the handheld reads it: the stored text without its padding, followed by
// "|"; the bytes stay those of the table (Windows-1252).
void CampoPalmare(std::string& riga, std::string_view testo) {
    riga.append(testo);
    riga.push_back('|');
}

// The display names of the model columns, read once per column from the jobs archive. The
// models are few: a walk of the names found so far beats hashing every row's key.
class NomiModelliPalmare {
  public:
    std::string_view Nome(std::string_view campo) {
        // The view returned points into Nomi, not into campo, so it stays good as long as the
        // cache lives.
        for (const auto& [colonna, nome] : Nomi)
            if (colonna == campo)
                return nome;
        const QString colonna = QString::fromLatin1(campo.data(), qsizetype(campo.size()));
        const QByteArray nome = AWindows1252(LeggiNomeModello(LavoroDaEsportare(), colonna));
        Nomi.emplace_back(std::string(campo), nome.toStdString());
        return Nomi.back().second;
    }

  private:
    // A deque because growing at the end leaves its elements in place; in a vector, a reallocation
    // could invalidate the views already returned.
    std::deque<std::pair<std::string, std::string>> Nomi;
};

// Goes through the table once per model: a point gets a line for each model in which its elevation
// is known, so one with two known elevations appears twice.
void ScriviPuntiPalmare(const Tabella& punti, NomiModelliPalmare& nomi, ScritturaFileStampa& uscita,
                        const FaseAttesa& attesa) {
    const QStringList modelli = LeggiModelliPunti(&punti, LavoroDaEsportare());
    const int righe = punti.ContaRecord();
    attesa.Fase(Traduci("Esportazione file Velmar CE..."), int(modelli.size()) * righe);
    uscita.Riga(QStringLiteral("[Punti]"));
    const int num = punti.PosizioneCampo("NUM"), est = punti.PosizioneCampo("EST"),
              nord = punti.PosizioneCampo("NORD");
    std::string& riga = uscita.RigaInCorso();
    for (int m = 0; m < modelli.size(); ++m) {
        const int quota = punti.PosizioneCampo(modelli[m]);
        const std::string_view nome = nomi.Nome(modelli[m].toStdString());
        for (int r = 0; r < righe; ++r) {
            // Progress counts models times rows: with 100 rows, row index 5 of the second model is
            // step 105.
            attesa.Avanza(m * righe + r);
            const std::string_view z = punti.Grezzo(r, quota);
            // A row is dropped before anything is appended, because riga is the writer's own
            // buffer and a half-built line would run into the next. Text that is no number is
            // judged as 0.
            if (!QuotaConosciuta(LeggiNumeroXBase(z).value_or(0)))
                continue;
            // A finished line has the form 12§MODEL|100.5|200.25|30.1| where number and model
            // share the first field.
            riga.append(SenzaSpaziPalmare(punti.Grezzo(r, num)));
            riga.push_back('\xA7'); // the section sign in Windows-1252
            CampoPalmare(riga, nome);
            CampoPalmare(riga, SenzaSpaziPalmare(punti.Grezzo(r, est)));
            CampoPalmare(riga, SenzaSpaziPalmare(punti.Grezzo(r, nord)));
            CampoPalmare(riga, SenzaSpaziPalmare(z));
            uscita.FineRiga();
        }
    }
}

void ScriviTriangoliPalmare(const Tabella& triangoli, NomiModelliPalmare& nomi,
                            ScritturaFileStampa& uscita, const FaseAttesa& attesa) {
    const int righe = triangoli.ContaRecord();
    attesa.Fase(Traduci("Esportazione file Velmar CE..."), righe);
    uscita.Riga(QStringLiteral("[Triangoli]"));
    static const char* const Vertici[] = {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"};
    int posizioni[9];
    for (int i = 0; i < 9; ++i)
        posizioni[i] = triangoli.PosizioneCampo(QString::fromLatin1(Vertici[i]));
    const int modello = triangoli.PosizioneCampo("QUOTA");
    std::string& riga = uscita.RigaInCorso();
    for (int r = 0; r < righe; ++r) {
        attesa.Avanza(r);
        for (const int p : posizioni)
            CampoPalmare(riga, SenzaSpaziPalmare(triangoli.Grezzo(r, p)));
        CampoPalmare(riga, nomi.Nome(SenzaSpaziPalmare(triangoli.Grezzo(r, modello))));
        uscita.FineRiga();
    }
}

} // namespace

QString FileEsportazionePalmare() {
    return StatoCAD.CartellaTesti + LavoroDaEsportare() + ".vce";
}

bool ScriviFilePalmare(const QString& file) {
    Clessidra clessidra;
    const FaseAttesa attesa(Traduci("Esportazione file Velmar CE..."), 0, 1000);
    ScritturaFileStampa uscita(file);
    NomiModelliPalmare nomi;
    const QString base = GlobaliLavoro.CartellaLavori + LavoroDaEsportare();
    // Both tables are only read, each of them once or a few times over.
    Tabella tabella;
    // The sections do not depend on each other: if the points table does not open, the triangles
    // are still written. The result comes from closing the output alone, so a table left out does
    // not make it false.
    if (ApriTabella(tabella, base + ".vew", true) == 0)
        ScriviPuntiPalmare(tabella, nomi, uscita, attesa);
    if (ApriTabella(tabella, base + ".vet", true) == 0)
        ScriviTriangoliPalmare(tabella, nomi, uscita, attesa);
    return uscita.Chiudi();
}

void EsportaLavoroPalmare() {
    const QString file = FileEsportazionePalmare();
    if (!ScriviFilePalmare(file)) {
        MostraErrore(TraduciFormato("Errore durante la scrittura del file %s", {file}),
                     MB_OK | MB_ICONERROR);
        return;
    }
    if (MostraMessaggio(TraduciFormato("Editare il file %s?", {file}),
                        MB_YESNO | MB_ICONQUESTION) == IDYES)
        ApriFileEditor(file, QStringLiteral("Courier New"), false, true);
}
