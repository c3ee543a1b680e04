#include "survey/dtm/VELTriangoli.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <algorithm>
#include <cmath>

namespace {

QString Nome(const Tabella& tabella, int riga, const char* campo) {
    return tabella.LeggiTesto(riga, campo).trimmed().toUpper();
}

QString ModelloRiga(const Tabella& tabella, int riga) {
    return tabella.LeggiTesto(riga, "QUOTA").trimmed().toUpper();
}

} // namespace

QString FiltroModello(const QString& campo) {
    return QStringLiteral("ALLTRIM(UPPER(QUOTA)) == \"%1\"").arg(campo.trimmed().toUpper());
}

void CaricaPuntiModelli(const Tabella& punti, const QStringList& modelli,
                        std::vector<IPunti>& lista) {
    for (int riga = 0; riga < punti.ContaRecord(); ++riga) {
        if (punti.Cancellato(riga))
            continue;
        for (const QString& modello : modelli) {
            const double quota = punti.LeggiReale(riga, modello);
            if (std::abs(quota - QuotaSconosciuta) <= TolleranzaGeometrica)
                continue;
            lista.push_back({Nome(punti, riga, "NUM"), punti.LeggiReale(riga, "EST"),
                             punti.LeggiReale(riga, "NORD"), quota, modello});
        }
    }
    OrdinaPuntiTriangolazione(lista);
}

int NormalizzaLineeModelli(Tabella& linee, const QStringList& modelli) {
    int riscritte = 0;
    for (int riga = 0; riga < linee.ContaRecord(); ++riga) {
        if (!modelli.contains(ModelloRiga(linee, riga)) ||
            !(linee.LeggiReale(riga, "XA") > linee.LeggiReale(riga, "XB")))
            continue;
        const QString pa = linee.LeggiTesto(riga, "PA"), pb = linee.LeggiTesto(riga, "PB");
        linee.ScriviTesto(riga, "PA", pb);
        linee.ScriviTesto(riga, "PB", pa);
        for (const auto& [a, b] : {std::pair{"XA", "XB"}, {"YA", "YB"}, {"ZA", "ZB"}}) {
            const double va = linee.LeggiReale(riga, a), vb = linee.LeggiReale(riga, b);
            linee.ScriviReale(riga, a, vb);
            linee.ScriviReale(riga, b, va);
        }
        ++riscritte;
    }
    return riscritte;
}

void CaricaLineeModelli(const Tabella& linee, const QStringList& modelli, std::vector<ICont>& lati,
                        std::vector<ICont>& aperto) {
    std::vector<ICont> lette;
    for (int riga = 0; riga < linee.ContaRecord(); ++riga) {
        const QString modello = ModelloRiga(linee, riga);
        if (linee.Cancellato(riga) || !modelli.contains(modello))
            continue;
        lette.push_back({Nome(linee, riga, "PA"), linee.LeggiReale(riga, "XA"),
                         linee.LeggiReale(riga, "YA"), linee.LeggiReale(riga, "ZA"),
                         Nome(linee, riga, "PB"), linee.LeggiReale(riga, "XB"),
                         linee.LeggiReale(riga, "YB"), linee.LeggiReale(riga, "ZB"), modello,
                         linee.LeggiTesto(riga, "TPL").trimmed().toUpper()});
    }
    std::stable_sort(lette.begin(), lette.end(),
                     [](const ICont& a, const ICont& b) { return a.XA < b.XA; });
    for (const ICont& l : lette)
        if (l.Tipo == LineaContorno)
            aperto.push_back(l);
    lati.insert(lati.end(), lette.begin(), lette.end());
    OrdinaLineeTriangolazione(lati);
}

bool ScriviTriangoli(Tabella& triangoli, const std::vector<TriangoloFronte>& lista) {
    bool riuscito = true;
    for (const TriangoloFronte& t : lista) {
        const int riga = triangoli.Aggiungi();
        if (riga < 0)
            return false;
        riuscito &=
            triangoli.ScriviTesto(riga, "VERTICE_A", t.NomeA) &&
            triangoli.ScriviReale(riga, "XA", t.XA) && triangoli.ScriviReale(riga, "YA", t.YA) &&
            triangoli.ScriviReale(riga, "ZA", t.ZA) &&
            triangoli.ScriviTesto(riga, "VERTICE_B", t.NomeB) &&
            triangoli.ScriviReale(riga, "XB", t.XB) && triangoli.ScriviReale(riga, "YB", t.YB) &&
            triangoli.ScriviReale(riga, "ZB", t.ZB) &&
            triangoli.ScriviTesto(riga, "VERTICE_C", t.NomeC) &&
            triangoli.ScriviReale(riga, "XC", t.XC) && triangoli.ScriviReale(riga, "YC", t.YC) &&
            triangoli.ScriviReale(riga, "ZC", t.ZC) &&
            triangoli.ScriviTesto(riga, "QUOTA", t.Quota);
    }
    return riuscito;
}

bool RegistraTriangolazioneEseguita(const QString& nomeLavoro) {
    FileIni impostazioni(RisolviPercorso(GlobaliLavoro.CartellaLavori + nomeLavoro + ".VEN"));
    return impostazioni.ScriviTesto("ELABORAZIONE_TRIANGOLI", "Eseguita", "1");
}
