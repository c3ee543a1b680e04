#include "survey/points/PuntiGNSSLavoro.h"

#include "foundation/FunzioniVarie.h"
#include "gnss/NBDatumGlobali.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/points/VELImportaPunti.h"
#include "survey/points/VELIndicizzaGeneraAsciiPunti.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

bool RinumeraPuntiLavoro(int numerazione) {
    if (numerazione == 0)
        return true;
    Tabella punti;
    const QString percorso =
        RisolviPercorso(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew");
    if (!ApriTabellaSpiegando(punti, percorso, Traduci("Errore durante l'apertura del lavoro")))
        return false;
    const bool fatto = RinumeraPunti(punti, GlobaliLavoro.NomeLavoro, QString(), QString());
    punti.Chiudi();
    return fatto;
}

bool ImportaPuntiGPSLavoro(const std::vector<RPtGPS>& punti, const QString& modello,
                           const QString& nota, bool locali, QStringList& scartati) {
    Tabella tabella;
    const QString percorso =
        RisolviPercorso(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew");
    if (!tabella.Apri(percorso)) {
        MostraMessaggio(TraduciFormato("Impossibile aprire il file %s", {percorso}),
                        MB_OK | MB_ICONERROR);
        return false;
    }
    const int colonnaModello = tabella.PosizioneCampo(modello);
    const bool conNota = !nota.isEmpty() && tabella.PosizioneCampo(nota) >= 0;
    PosaPuntiTabella posa(tabella, true, static_cast<int>(punti.size()));
    int32_t fuso = -1;
    std::optional<std::array<double, 3>> origine;
    for (const RPtGPS& p : punti) {
        if (!p.Determinato) {
            scartati << p.Nome;
            continue;
        }
        double est = 0, nord = 0, quota = 0;
        GeocentricheInUTM(p.X, p.Y, p.Z, fuso, est, nord, quota);
        if (locali) {
            if (!origine)
                origine = std::array<double, 3>{est, nord, quota};
            est -= (*origine)[0];
            nord -= (*origine)[1];
            quota -= (*origine)[2];
        }
        bool trovato = false;
        const int riga = posa.Posa(est, nord, trovato, colonnaModello);
        QString nome = p.Nome;
        if (trovato && !tabella.LeggiTesto(riga, "NUM").trimmed().isEmpty())
            nome = tabella.LeggiTesto(riga, "NUM").trimmed();
        if (nome.trimmed().isEmpty())
            nome = "X" + QString::number(riga + 1);
        if (!trovato) {
            const int altra = CercaRigaPuntoNormalizzato(tabella, nome);
            if (altra >= 0 && altra != riga)
                nome = "X" + QString::number(riga + 1);
        }
        const int qualita = static_cast<int>(std::lround(p.Qualita));
        tabella.ScriviTesto(riga, "NUM", nome);
        if (colonnaModello >= 0)
            tabella.ScriviReale(riga, colonnaModello, quota);
        tabella.ScriviTesto(
            riga, "DESCRIZION",
            QString::number(ClasseQualita(qualita, p.PrecisioneSpaziale)) + ";" +
                QString::number(p.Satelliti) + ";" +
                QString::asprintf("%6.3f", PrecisioneCorretta(qualita, p.PrecisioneSpaziale))
                    .trimmed() +
                ";" + QString::asprintf("%3.1f", p.GDOP).trimmed());
        if (conNota)
            tabella.ScriviTesto(riga, nota, p.Nota);
    }
    if (!tabella.SalvaIntera()) {
        MostraMessaggio(TraduciFormato("Impossibile scrivere il file %s", {percorso}) + "\n(" +
                            tabella.Errore() + ")",
                        MB_OK | MB_ICONERROR);
        tabella.Abbandona();
        return false;
    }
    tabella.Abbandona();
    return true;
}
