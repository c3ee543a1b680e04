/*
 * Sets up, opens and inspects the job that the kill-test programs change. AvviaProgrammaInterrotto
 * has to run first, because it fills the global folders from which the other functions build their
 * paths. A creation run then makes the tables and fills them; a later run opens the job, passes on
 * the messages collected by the scripted interface and counts the leftovers. Success is reported
 * as a bool, which the programs turn into their exit status.
 */
#include "LavoroInterrotto.h"

#include "foundation/CADGlobali.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "support/ServiziAnnullati.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/sections/creators/VELSezioniCreaGriglia.h"

#include <QDir>
#include <QFile>

#include <array>
#include <cstdio>

void Scrivi(const QString& riga) {
    std::printf("%s\n", riga.toUtf8().constData());
    // Standard output into a pipe is buffered in blocks, and a killed process loses whatever it
    // has not flushed.
    std::fflush(stdout);
}

bool AvviaProgrammaInterrotto(const QStringList& argomenti, const char* uso,
                              InterfacciaScriptata& interfaccia) {
    // The program's own name counts as the first argument, so three means name, command and
    // folder.
    if (argomenti.size() < 3) {
        std::fprintf(stderr, "Uso: %s\n", uso);
        return false;
    }
    ImpostaInterfaccia(&interfaccia);
    AnnullaServiziRilievo();
    const QString cartella = argomenti[2];
    // The closing slashes matter: file names are appended to these folders by plain concatenation.
    StatoCAD.CartellaProgramma = cartella + '/';
    StatoCAD.CartellaTemporanea = cartella + "/Tmp/";
    GlobaliLavoro.CartellaLavori = cartella + "/Dati/";
    GlobaliLavoro.NomeLavoro = LavoroInterrotto;
    QDir().mkpath(StatoCAD.CartellaTemporanea);
    QDir().mkpath(GlobaliLavoro.CartellaLavori);
    return true;
}

QString FileLavoro(const QString& estensione) {
    return GlobaliLavoro.CartellaLavori + LavoroInterrotto + estensione;
}

bool CreaTabelleLavoro(std::initializer_list<std::pair<const char*, const char*>> tabelle) {
    // QFile::copy does not overwrite, so a second creation in the same folder stops here with
    // false.
    if (!QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF",
                     StatoCAD.CartellaProgramma + "STRUCT.INF"))
        return false;
    for (const auto& [sezione, estensione] : tabelle)
        if (CreaTabellaDaStruct(sezione, FileLavoro(estensione)) != 0)
            return false;
    return true;
}

bool ApriLavoroInterrotto(const InterfacciaScriptata& interfaccia) {
    const bool aperto = RecuperaLavoro(LavoroInterrotto);
    // Printed even when the opening failed; line breaks become spaces so that each message stays
    // one line for the reader.
    for (const auto& messaggio : interfaccia.Messaggi)
        Scrivi("MESSAGGIO " + QString(messaggio.Testo).replace('\n', ' '));
    return aperto;
}

void ScriviAvanzi() {
    int avanzi = 0;
    // A folder counts too: one in a commit record's place is a leftover like a file.
    for (const QString& nome :
         QDir(GlobaliLavoro.CartellaLavori)
             .entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot))
        avanzi += !DestinazioneTemporaneo(nome).isEmpty() || nome.endsWith(".jnl") ||
                  nome.endsWith(".nuovi") || nome.endsWith(".opr");
    Scrivi("AVANZI " + QString::number(avanzi));
}

namespace {

double QuotaQuadrettato(int e, int n) {
    return 100 + 0.5 * e + 0.2 * n + (e * n % 7) * 0.1;
}

} // namespace

bool CreaLavoroQuadrettato() {
    if (!CreaTabelleLavoro({{"PUNTI", ".vew"}, {"TRIANGOLI", ".vet"}, {"GRUPPO_SEZ", ".veg"}}))
        return false;
    constexpr int Est = 30, Nord = 20;
    Tabella punti, triangoli;
    if (!punti.Apri(FileLavoro(".vew")) || !triangoli.Apri(FileLavoro(".vet")))
        return false;
    const auto nome = [](int e, int n) { return QString("P%1_%2").arg(e).arg(n); };
    // Both ends are included: 31 x 21 = 651 points for 30 x 20 squares.
    for (int e = 0; e <= Est; ++e)
        for (int n = 0; n <= Nord; ++n) {
            const int r = punti.Aggiungi();
            punti.ScriviTesto(r, "NUM", nome(e, n));
            punti.ScriviReale(r, "EST", e);
            punti.ScriviReale(r, "NORD", n);
            punti.ScriviReale(r, "QUOTA1", QuotaQuadrettato(e, n));
        }
    // Each square is cut from (e, n) to (e + 1, n + 1), both halves listed counterclockwise, 1200
    // triangles in all.
    for (int e = 0; e < Est; ++e)
        for (int n = 0; n < Nord; ++n)
            for (const auto& vertici :
                 {std::array<std::pair<int, int>, 3>{{{e, n}, {e + 1, n}, {e + 1, n + 1}}},
                  std::array<std::pair<int, int>, 3>{{{e, n}, {e + 1, n + 1}, {e, n + 1}}}}) {
                const int r = triangoli.Aggiungi();
                // Here QUOTA holds the name of the elevation column, not a height.
                triangoli.ScriviTesto(r, "QUOTA", "QUOTA1");
                for (int v = 0; v < 3; ++v) {
                    const QString s(QChar('A' + v));
                    const auto [x, y] = vertici[size_t(v)];
                    triangoli.ScriviTesto(r, "VERTICE_" + s, nome(x, y));
                    triangoli.ScriviReale(r, "X" + s, x);
                    triangoli.ScriviReale(r, "Y" + s, y);
                    // The same function gave the points their QUOTA1, so corners and points agree.
                    triangoli.ScriviReale(r, "Z" + s, QuotaQuadrettato(x, y));
                }
            }
    return punti.Chiudi() && triangoli.Chiudi();
}

bool SezioniInGriglia(double passo) {
    ScelteSezioniGriglia scelte;
    scelte.EqDistOriz = scelte.EqDistVert = passo;
    scelte.CreaArchivio = true;
    scelte.Aggiungi = false;
    return EseguiSezioniGriglia(scelte) == 0;
}
