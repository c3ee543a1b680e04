/*
 * Turns 3D polylines into job sections, taking the heights from the polylines themselves, so no
 * triangle table is opened. CreaSezioniDaPoly3D starts from the stored choices, hands them to the
 * dialog and goes on to EseguiSezioniDaPoly3D when the dialog answers 0. That one gathers the
 * polylines first, then drives one ScritturaSezioniNuove in a fixed order: Apri,
 * TogliSezioniEsistenti when the sections are to be replaced, Aggiungi per polyline, Concludi.
 */
#include "survey/sections/creators/VELSezioniCreaDaPoly3D.h"

#include "foundation/CADFunzioni.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Traduzione.h"
#include "survey/base/VELLineeSezioni.h"
#include "survey/base/VELRitornaDaGrafica.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/sections/store/VELSezioniNuove.h"

namespace {

constexpr CampoImpostazioni<OrigineSezioni> CampiSezioniDaPoly3D[] = {
    {"SEZIONI_POLY3D", "TipoPoly", &OrigineSezioni::Origine, 0},
    {"SEZIONI_POLY3D", "AggiungiSez", &OrigineSezioni::Aggiungi, 0},
};

} // namespace

const GruppoImpostazioni<OrigineSezioni> ImpostazioniSezioniDaPoly3D{FileImpostazioniRilievo,
                                                                     CampiSezioniDaPoly3D};

ScelteSezioniDaPoly3D LeggiScelteSezioniDaPoly3D() {
    // The value 1 alone selects the drawing, or adding; another stored number means a DXF file, or
    // replacement. NomeDxf is not stored and stays empty here.
    const OrigineSezioni origine = ImpostazioniSezioniDaPoly3D.Leggi();
    ScelteSezioniDaPoly3D s;
    s.DaDisegno = origine.Origine == 1;
    s.Aggiungi = origine.Aggiungi == 1;
    return s;
}

int CreaSezioniDaPoly3D() {
    ScelteSezioniDaPoly3D scelte = LeggiScelteSezioniDaPoly3D();
    const int esito = ServiziRilievo.DialogoSezioniDaPoly3D(scelte);
    return esito == 0 ? EseguiSezioniDaPoly3D(scelte) : esito;
}

int EseguiSezioniDaPoly3D(const ScelteSezioniDaPoly3D& scelte) {
    std::vector<PolilineaLetta> polilinee;
    if (scelte.DaDisegno) {
        SceltaDisegno scelta;
        scelta.Linee = false;
        // The head's selection takes the whole polyline.
        scelta.VerticiSelezionati = false;
        scelta.VerticiNascosti = true;
        polilinee = PolilineeDisegno(scelta, nullptr);
    } else {
        QString errore;
        if (!LeggiPolilineeDxf(scelte.NomeDxf, "O", LayerDiNome("SEZIONIZ"), polilinee, errore)) {
            MostraMessaggio(MessaggioErroreDxf(errore), MB_OK | MB_ICONWARNING);
            return 3;
        }
    }
    // Checked before the register is opened, so a choice that yields nothing cannot remove the
    // existing sections.
    if (polilinee.empty()) {
        MostraMessaggio(Traduci("Attenzione: impossibile trovare le polilinee di sezione"),
                        MB_OK | MB_ICONWARNING);
        return 4;
    }
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    const QStringList modelli = LeggiModelliPunti(nullptr, lavoro);
    ScritturaSezioniNuove scrittura;
    if (!scrittura.Apri(lavoro, modelli))
        return 5;
    if (!scelte.Aggiungi && !scrittura.TogliSezioniEsistenti())
        return 5;
    FaseAttesa attesa(Traduci("Elaborazione in corso..."), int(polilinee.size()), 1);
    // When NomiFiniti answers true the remaining polylines are skipped, while Concludi still runs
    // for those already added.
    for (size_t k = 0; k < polilinee.size() && !scrittura.NomiFiniti(); ++k) {
        attesa.Avanza(int(k));
        std::vector<RigaSezioneNuova> righe;
        for (const PuntoXYZ& v : polilinee[k].Vertici) {
            RigaSezioneNuova riga{QString(), v.X, v.Y,
                                  std::vector<double>(size_t(modelli.size()), QuotaSconosciuta)};
            // With three models a vertex at Z 12.5 becomes {12.5, unknown, unknown}. A job without
            // models has an empty vector, where index 0 would be out of range.
            if (!riga.Quote.empty())
                riga.Quote[0] = v.Z;
            righe.push_back(std::move(riga));
        }
        scrittura.Aggiungi(righe, "A0", 0, 2);
    }
    return scrittura.Concludi() ? 0 : 5;
}

void RegistraRitornoSezioniDaPoly3D() {
    RegistraComandoRitorno(RitornoSezioniDaPoly3D, [] { CreaSezioniDaPoly3D(); });
}
