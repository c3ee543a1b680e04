// The three combos of the main toolbar: layers, line types and colours. Each item is drawn
// by the window; choosing one makes it current and gives it to the selected entities.
#include "shell/TFinPrincipale.h"

#include "cad/edit/CADLayer.h"
#include "cad/edit/CADProprietaSelezione.h"
#include "cad/edit/CADScegliColore.h"
#include "cad/edit/CADTipiLinea.h"
#include "cad/edit/IconeLayerQt.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADUndo.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "shell/CADCommandi.h"
#include "shell/ElencoDisegnato.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>

#include <optional>

namespace {

constexpr int CodiceColoreTipoLinea = -4;
constexpr int NessunaPosizione = -100;
constexpr int AltezzaVoce = 19;

// Where a click falls on an item of the layer list, in pixels from its left edge.
constexpr int FineIcona = 30;
constexpr int FineQuadrato = 48;
constexpr int SulNome = FineQuadrato + 1;

// The Windows colour (red in the low byte) of an item's "r-g-b" values.
std::optional<int> ColoreVoce(const QString& rgb) {
    const QStringList parti = rgb.split(u'-');
    if (parti.size() != 3)
        return std::nullopt;
    int colore = 0;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int valore = parti[i].toInt(&ok);
        if (!ok || valore < 0 || valore > 255)
            return std::nullopt;
        colore |= valore << (8 * i);
    }
    return colore;
}

// The top of an item `AltezzaVoce` high, centred in the rectangle it is drawn in.
int Cima(const QRect& voce) {
    return voce.top() + std::max(0, (voce.height() - AltezzaVoce) / 2);
}

void Quadrato(QPainter& tela, int x, int y, int colore) {
    const QRect quadrato(x, y, 11, 11);
    tela.fillRect(quadrato, ColoreQt(colore));
    tela.drawRect(quadrato);
}

} // namespace

void TFinPrincipale::CreaElenchi() {
    auto disegnatore = [this](auto metodo) {
        return [this, metodo](QPainter& tela, const QRect& voce, int riga) {
            (this->*metodo)(tela, voce, riga);
        };
    };
    auto* layer = new ElencoDisegnato(disegnatore(&TFinPrincipale::ElencoLayerDrawItem), BarraMenu);
    layer->setObjectName("ElencoLayer");
    layer->setMinimumWidth(180);
    auto* tipi =
        new ElencoDisegnato(disegnatore(&TFinPrincipale::ElencoTipoLineaDrawItem), BarraMenu);
    tipi->setObjectName("ElencoTipoLinea");
    tipi->setMinimumWidth(180);
    tipi->view()->setMinimumWidth(260);
    auto* colori =
        new ElencoDisegnato(disegnatore(&TFinPrincipale::ElencoColoriDrawItem), BarraMenu);
    colori->setObjectName("ElencoColori");
    colori->setMinimumWidth(140);
    ElencoLayer = layer;
    ElencoTipoLinea = tipi;
    ElencoColori = colori;
    // Name, "|" and the red-green-blue values of the fixed colours.
    for (const char* voce : {"DaLayer|", "DaBlocco|", "Rosso|255-0-0", "Giallo|255-255-0",
                             "Verde|0-255-0", "Ciano|0-255-255", "Blu|0-0-255", "Magenta|255-0-255",
                             "Bianco|255-255-255", "Seleziona colore...|"}) {
        const QStringList parti = QString::fromLatin1(voce).split('|');
        ElencoColori->addItem(Traduci(parti[0]), parti[1]);
    }
    BarraMenu->addWidget(ElencoLayer);
    BarraMenu->addWidget(ElencoTipoLinea);
    BarraMenu->addWidget(ElencoColori);
    // The list's own click is looked at first: the icon and the colour square of a layer
    // are not a choice of it.
    ElencoLayer->view()->viewport()->installEventFilter(this);
    connect(layer, &QComboBox::activated, this, [this](int riga) {
        if (!ElencoLayerClick(riga, SulNome))
            ElencoLayerChange(riga);
    });
    connect(colori, &ElencoDisegnato::Apertura, this,
            [this] { IndiceColoreAperto = ElencoColori->currentIndex(); });
    connect(colori, &QComboBox::activated, this, &TFinPrincipale::ElencoColoriChange);
    connect(tipi, &QComboBox::activated, this, &TFinPrincipale::ElencoTipoLineaChange);
}

bool TFinPrincipale::ElencoLayerPremuto(QMouseEvent* evento) {
    const QAbstractItemView* vista = ElencoLayer->view();
    const QModelIndex indice = vista->indexAt(evento->position().toPoint());
    if (!indice.isValid())
        return false;
    const int x = evento->position().toPoint().x() - vista->visualRect(indice).left();
    return x < FineQuadrato && ElencoLayerClick(indice.row(), x);
}

bool TFinPrincipale::ElencoLayerClick(int riga, int x) {
    if (riga < 0 || riga >= static_cast<int>(StatoCAD.ListaLayer.size()))
        return false;
    if (x < FineIcona) {
        CommutaCongelamentoLayer(riga);
    } else if (x < FineQuadrato) {
        ScegliColoreLayer(riga);
    } else if (StatoCAD.ListaLayer[riga]->Congelato) {
        // A frozen layer cannot become current: the list comes back for another choice.
        QTimer::singleShot(0, this, [this] {
            const QSignalBlocker blocco(ElencoLayer);
            ElencoLayer->setCurrentIndex(StatoCAD.LayerCorrente);
            ElencoLayer->showPopup();
        });
    } else {
        StatoCAD.LayerCorrente = riga;
        Comando->setFocus();
        return false;
    }
    // The list stays open on the current layer.
    const QSignalBlocker blocco(ElencoLayer);
    ElencoLayer->setCurrentIndex(StatoCAD.LayerCorrente);
    return true;
}

void TFinPrincipale::ElencoLayerChange(int riga) {
    // Their by-layer items show the layer's colour and line type.
    ElencoColori->update();
    ElencoTipoLinea->update();
    if (AssegnaLayerSelezionate(riga, ++StatoCAD.IdOperazioneAnnulla) > 0)
        StatoCAD.DisegnoModificato = true;
    AggiornaStatoEntitaDaLayer();
    AggiornaPosizioneSalvata(ElencoBarraLayer, riga);
    Comando->setFocus();
    RigeneraDisegno(true);
}

// A layer's own colour is a colour: its chooser offers neither by layer nor by block. The
// entities drawn by layer show the new colour at once.
void TFinPrincipale::ScegliColoreLayer(int riga) {
    InfoLayer& layer = *StatoCAD.ListaLayer[riga];
    int scelto = layer.Colore;
    if (!ScegliColore(layer.Colore, scelto, false, false) || scelto == layer.Colore)
        return;
    layer.Colore = scelto;
    StatoCAD.DisegnoModificato = true;
    ElencoLayer->update();
    ElencoColori->update();
    RigeneraDisegno(true);
}

void TFinPrincipale::ElencoColoriChange(int riga) {
    if (riga == ElencoColori->count() - 1) {
        // Until the colour chooser gives a colour, the list shows what it showed before.
        {
            const QSignalBlocker blocco(ElencoColori);
            ElencoColori->setCurrentIndex(IndiceColoreAperto);
        }
        EseguiComando(501);
        return;
    }
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    RegistraOperazioneAnnulla(id, CodiceColoreTipoLinea, 1, false, false);
    int perSelezione = ColoreDaBlocco;
    if (riga == 0) {
        StatoCAD.ColoreCorrente = ColoreDaLayer;
        perSelezione = ColoreDaLayer;
    } else if (riga >= 2) {
        const std::optional<int> colore = ColoreVoce(ElencoColori->itemData(riga).toString());
        if (colore)
            StatoCAD.ColoreCorrente = *colore;
        perSelezione = StatoCAD.ColoreCorrente;
    }
    // "DaBlocco" makes the selection take its colour from the block; nothing is drawn in that
    // colour, so the current colour stays.
    if (AssegnaColoreSelezionate(perSelezione, id) > 0)
        StatoCAD.DisegnoModificato = true;
    AggiornaPosizioneSalvata(ElencoBarraColori, riga);
    Comando->setFocus();
    RigeneraDisegno(true);
}

void TFinPrincipale::ElencoTipoLineaChange(int riga) {
    if (riga == ElencoTipoLinea->count() - 1) {
        EseguiComando(502);
        const QSignalBlocker blocco(ElencoTipoLinea);
        ElencoTipoLinea->setCurrentIndex(ConvertiTipoLineaInPosizione(StatoCAD.TipoLineaCorrente));
        return;
    }
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    RegistraOperazioneAnnulla(id, CodiceColoreTipoLinea, 1, false, false);
    StatoCAD.TipoLineaCorrente = static_cast<int>(ConvertiPosizioneInTipoLinea(riga));
    if (AssegnaTipoLineaSelezionate(StatoCAD.TipoLineaCorrente, id) > 0)
        StatoCAD.DisegnoModificato = true;
    AggiornaPosizioneSalvata(ElencoBarraTipoLinea, riga);
    Comando->setFocus();
    RigeneraDisegno(true);
}

void TFinPrincipale::AggiornaPosizioneSalvata(int elenco, int posizione) {
    int& salvata = StatoCAD.PosizioniElenchiSalvate[elenco];
    if (salvata != NessunaPosizione)
        salvata = posizione;
}

void TFinPrincipale::ElencoLayerDrawItem(QPainter& tela, const QRect& voce, int riga) const {
    if (riga < 0 || riga >= static_cast<int>(StatoCAD.ListaLayer.size()))
        return;
    const InfoLayer& layer = *StatoCAD.ListaLayer[riga];
    const int x = voce.left(), y = Cima(voce);
    tela.drawPixmap(x + 3, y + 1, IconaCongelamentoLayer(layer.Congelato != 0));
    Quadrato(tela, x + 22, y + 4, layer.Colore);
    if (layer.Congelato)
        tela.setPen(QColor(192, 192, 192));
    tela.drawText(QRect(x + 40, y, voce.right() - x - 40, AltezzaVoce),
                  Qt::AlignLeft | Qt::AlignVCenter, layer.Nome);
}

void TFinPrincipale::ElencoColoriDrawItem(QPainter& tela, const QRect& voce, int riga) const {
    const int x = voce.left(), y = Cima(voce);
    std::optional<int> colore = ColoreVoce(ElencoColori->itemData(riga).toString());
    // By layer shows the colour of the layer the layer list shows.
    const int layer = ElencoLayer->currentIndex();
    if (riga == 0 && layer >= 0 && layer < static_cast<int>(StatoCAD.ListaLayer.size()))
        colore = StatoCAD.ListaLayer[layer]->Colore;
    if (colore)
        Quadrato(tela, x + 6, y + 4, *colore);
    tela.drawText(QRect(x + 24, y, voce.right() - x - 24, AltezzaVoce),
                  Qt::AlignLeft | Qt::AlignVCenter, ElencoColori->itemText(riga));
}

void TFinPrincipale::ElencoTipoLineaDrawItem(QPainter& tela, const QRect& voce, int riga) const {
    const int x = voce.left(), y = Cima(voce);
    if (riga < ElencoTipoLinea->count() - 1)
        DisegnaEsempioTipoLinea(tela, riga, x + 3, StatoCAD.ListaTipiLinea, x + 63,
                                y + AltezzaVoce / 2);
    const QString testo = AccorciaTestoLarghezza(ElencoTipoLinea->itemText(riga), voce.width() - 80,
                                                 tela.fontMetrics());
    tela.drawText(QRect(x + 65, y, voce.right() - x - 65, AltezzaVoce),
                  Qt::AlignLeft | Qt::AlignVCenter, testo);
}
