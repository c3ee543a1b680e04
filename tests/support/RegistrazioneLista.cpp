/*
 * Records the program's display list by one thread or in blocks of rows, and describes it as text
 * so that two recordings can be compared. RegistraDalLato prepares a view if there is no image,
 * records through RegistraABlocchi and, above the threshold, records again by one thread as the
 * reference. The work is done on the global StatoCAD, so the view, mode and block size are saved
 * and put back. BlocchiRegistrazione sets a block size and returns the one it replaces.
 */
#include "support/RegistrazioneLista.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"

#include <QPainterPath>
#include <algorithm>

QString DescriviPrimitiva(const RFRigen& e) {
    // 17 significant digits tell any two different doubles apart: 0.1 becomes 0.10000000000000001.
    auto numero = [](double v) { return QString::number(v, 'g', 17); };
    QStringList campi{QString::number(e.Tipo),
                      QString::number(e.StilePenna),
                      QString::number(e.Handle),
                      QString::number(e.Colore),
                      QString::number(e.Valore),
                      numero(e.X1),
                      numero(e.Y1),
                      numero(e.X2),
                      numero(e.Y2),
                      '"' + QString(e.Testo) + '"'};
    if (e.Regione)
        for (const QPolygonF& anello : e.Regione->toSubpathPolygons())
            for (const QPointF& p : anello)
                campi << numero(p.x()) + ',' + numero(p.y());
    return campi.join(' ');
}

QStringList DescriviListaRigenera() {
    QStringList righe;
    for (const RFRigen& e : StatoCAD.ListaRigenera)
        righe << DescriviPrimitiva(e);
    return righe;
}

std::string PrimaDifferenza(const QStringList& attesa, const QStringList& trovata) {
    for (qsizetype i = 0; i < std::min(attesa.size(), trovata.size()); ++i)
        if (attesa[i] != trovata[i])
            return "primitiva " + std::to_string(i) + ": attesa " + attesa[i].toStdString() +
                   ", trovata " + trovata[i].toStdString();
    // The common part is equal, so only the lengths can differ; two equal lists also end here.
    return "lunghezze " + std::to_string(attesa.size()) + " e " + std::to_string(trovata.size());
}

std::string NomeLatoSoglia(const ::testing::TestParamInfo<LatoSoglia>& lato) {
    return lato.param == LatoSoglia::Sotto ? "UnFilo" : "PiuFili";
}

namespace {

constexpr int RigheSopra = 2;

int RigheDelLato(LatoSoglia lato) {
    return lato == LatoSoglia::Sotto ? 0 : RigheSopra;
}

} // namespace

Registrazione RegistraABlocchi(int righePerBlocco) {
    // Passing 0 serves only to read the current size; the next call sets the size wanted, or puts
    // the same one back for BlocchiDelProgramma.
    const int righe = BlocchiRegistrazione(0);
    BlocchiRegistrazione(righePerBlocco == BlocchiDelProgramma ? righe : righePerBlocco);
    // Without this, pixels of an earlier recording would remain and spoil the comparison of
    // pictures.
    StatoCAD.ImmagineDisegno.fill(Qt::black);
    RigeneraDisegno(true);
    BlocchiRegistrazione(righe);
    return {DescriviListaRigenera(), StatoCAD.ImmagineDisegno.copy()};
}

SogliaRegistrazione::SogliaRegistrazione(LatoSoglia lato)
    : Lato(lato), RighePrecedenti(BlocchiRegistrazione(RigheDelLato(lato))) {}

SogliaRegistrazione::~SogliaRegistrazione() {
    BlocchiRegistrazione(RighePrecedenti);
}

Registrazione RegistraDalLato(LatoSoglia lato) {
    // This copies only the StatoVisualizzazione part of StatoCAD; the image and the mode are saved
    // separately.
    const StatoVisualizzazione vista = StatoCAD;
    const QImage immagine = StatoCAD.ImmagineDisegno;
    const int modo = StatoCAD.ModoVisualizzazione;
    if (immagine.isNull()) {
        constexpr int larghezza = 160, alto = 120;
        TelaSchermo().Rilascia();
        StatoCAD.ImmagineDisegno = QImage(larghezza, alto, QImage::Format_RGB32);
        StatoCAD.AltezzaVista = alto;
        const double dx = StatoCAD.EstensioneMaxX - StatoCAD.EstensioneMinX;
        const double dy = StatoCAD.EstensioneMaxY - StatoCAD.EstensioneMinY;
        // Drawing units per pixel, with a margin of 2 pixels on each side. Extents of 156 x 58
        // give max(156/156, 58/116) = 1, and the origin lies 2 units before the minimum. The floor
        // of 1e-3 keeps the scale above zero when the extents have no size.
        StatoCAD.ScalaVista = std::max({dx / (larghezza - 4), dy / (alto - 4), 1e-3});
        StatoCAD.OrigineVistaX = StatoCAD.EstensioneMinX - 2 * StatoCAD.ScalaVista;
        StatoCAD.OrigineVistaY = StatoCAD.EstensioneMinY - 2 * StatoCAD.ScalaVista;
    }
    StatoCAD.ModoVisualizzazione = 1;
    Registrazione registrata = RegistraABlocchi(RigheDelLato(lato));
    // Below the threshold the recording is already the single-thread one, so there is nothing to
    // compare.
    if (lato == LatoSoglia::Sopra) {
        const Registrazione attesa = RegistraABlocchi(0);
        EXPECT_EQ(registrata.Lista, attesa.Lista)
            << "registrata da piu' fili, " << PrimaDifferenza(attesa.Lista, registrata.Lista);
        EXPECT_EQ(registrata.Immagine, attesa.Immagine) << "registrata da piu' fili";
    }
    StatoCAD.ModoVisualizzazione = modo;
    TelaSchermo().Rilascia();
    // Assigning through the base reference restores the view and leaves the rest of StatoCAD as it
    // is.
    static_cast<StatoVisualizzazione&>(StatoCAD) = vista;
    StatoCAD.ImmagineDisegno = immagine;
    return registrata;
}
