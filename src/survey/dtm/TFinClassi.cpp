/*
 * Edits a table of classes, each a range of values with a colour, by way of a grid, a generator
 * and a preview strip, and keeps the legend settings beside it. The constructor builds the widgets
 * and opens the table; FormShow loads the settings and has SuddividiClick fill a table that is
 * empty. Cell edits, generation, insertion and deletion are saved at once, so "Ok" stores the
 * legend settings and has no say over the classes. Operations that change the set or order of rows
 * end in RicaricaGriglia, which brings grid, preview and position into step. If the table did not
 * open, Modello stays null and the row handlers return early.
 */
#include "survey/dtm/TFinClassi.h"

#include "cad/edit/BottoneColoreQt.h"
#include "cad/edit/CADScegliColore.h"
#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/ScelteRadioQt.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ModelloTabella.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

// The strip of the preview: the classes side by side over the span of the range and of
// every class, the work range hatched in red under them; placed at the strip's width of the
// moment, so that a resized editor shows them right.
class AnteprimaClassi : public QWidget {
  public:
    explicit AnteprimaClassi(QWidget* genitore) : QWidget(genitore) {
        setObjectName("StrisciaAnteprima");
        setMinimumSize(300, 28);
    }
    // Filled by AggiornaAnteprimaClassi; the strip never reads the table itself.
    std::vector<ClasseTematica> Classi;
    // The work range in the unit shown, set together with Classi.
    double Minimo = 0, Massimo = 0;

    // Left edge and width of [a, b] in pixels (N: the nearest integer, halves to even);
    // nothing when the span is empty.
    bool Posto(double a, double b, int& sinistra, int& larghezza) const {
        // The scale starts from the work range and is widened by each class. Range 10 to 20 with
        // classes 5 to 15 and 15 to 30 spans 5 to 30; on 250 pixels the first class is at 0, 100
        // wide, and the range at 50, 100 wide.
        double e = Minimo, f = Massimo;
        for (const ClasseTematica& c : Classi) {
            e = std::min(e, c.Minimo);
            f = std::max(f, c.Massimo);
        }
        // Guards the division below. The outputs are left untouched, so callers set them to 0
        // beforehand.
        if (std::abs(f - e) <= TolleranzaGeometrica)
            return false;
        const int w = width();
        sinistra = int(std::nearbyint(w * (a - e) / (f - e)));
        // The difference of two rounded edges, not a rounded width, so classes that share a bound
        // meet without gap or overlap.
        larghezza = int(std::nearbyint(w * (b - e) / (f - e))) - sinistra;
        return true;
    }
    std::vector<TFinClassi::RiquadroAnteprima> Riquadri() const {
        std::vector<TFinClassi::RiquadroAnteprima> riquadri;
        for (const ClasseTematica& c : Classi) {
            // Starts at zero width, which is what remains when Posto finds the span empty; there
            // is still one rectangle for each class.
            TFinClassi::RiquadroAnteprima r{0, 0, c.Colore};
            Posto(c.Minimo, c.Massimo, r.Sinistra, r.Larghezza);
            riquadri.push_back(r);
        }
        return riquadri;
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The lowest 8 pixels are kept for the work range, the rest is for the classes.
        p.fillRect(rect(), Qt::white);
        // The colour number holds red in the lowest byte, then green, then blue: 255 is pure red,
        // 65280 pure green.
        for (const auto& r : Riquadri())
            p.fillRect(QRect(r.Sinistra, 0, r.Larghezza, height() - 8),
                       QColor(r.Colore & 255, (r.Colore >> 8) & 255, (r.Colore >> 16) & 255));
        int sinistra = 0, larghezza = 0;
        if (Posto(Minimo, Massimo, sinistra, larghezza))
            p.fillRect(QRect(sinistra, height() - 8, larghezza, 8),
                       QBrush(Qt::red, Qt::BDiagPattern));
        p.setPen(Qt::black);
        // One pixel less, because drawRect draws its right and bottom lines just outside the given
        // size.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

namespace {

constexpr int LatoShape = 24;

// The colour cell painted as a rectangle of its colour.
class DelegatoColore : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class is not called, so neither the number nor the selection highlight is drawn
    // over the colour.
    void paint(QPainter* p, const QStyleOptionViewItem& opzioni,
               const QModelIndex& indice) const override {
        // A text that is no number gives 0, black. The byte order is that of the preview.
        const int c = indice.data().toString().trimmed().toInt();
        p->fillRect(opzioni.rect.adjusted(2, 2, -2, -2),
                    QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255));
    }
};

QString NumeroClassi(double valore, int decimali) {
    return QString::number(valore, 'f', decimali);
}

QPushButton* FormaClassi(QWidget* genitore, const char* nome) {
    auto* forma = Nominato(new QPushButton(genitore), nome);
    forma->setFixedSize(LatoShape * 2, LatoShape);
    return forma;
}

QPushButton* PulsanteClassi(QWidget* genitore, const char* nome, const char* testo) {
    return Pulsante(genitore, nome, testo, nullptr, InvioPulsante::AncheAttivo);
}

} // namespace

// The raw bounds stay as given, while the shown ones start equal and are converted to the slope
// unit later; each conversion starts from the raw pair.
TFinClassi::TFinClassi(int tipo, int indice, const QString& file, double minimo, double massimo,
                       QWidget* genitore)
    : FinestraModulo(genitore), Tipo(tipo), Indice(indice), File(file), Classi(new Tabella),
      MinimoGrezzo(minimo), MassimoGrezzo(massimo), MinimoMostrato(minimo),
      MassimoMostrato(massimo) {
    setObjectName("FinClassi");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    // Only indices 1 and 2 add words to the title.
    const QString parte = indice == 1   ? Traduci(" dello strato base")
                          : indice == 2 ? Traduci(" dei strati riferiti")
                                        : QString();
    setWindowTitle(TraduciFormato("Classi%s per %s", {parte, NomeTipoClassi(tipo).toLower()}));

    auto* anteprima = RiquadroNominato(this, "Anteprima", "Anteprima");
    DatiLav = EtichettaNominata(anteprima, "DatiLav");
    Anteprima = new AnteprimaClassi(anteprima);
    Vista = PulsanteClassi(anteprima, "Vista", "Vista");
    auto* strisciaAnteprima = new QVBoxLayout(anteprima);
    strisciaAnteprima->addWidget(DatiLav);
    auto* rigaAnteprima = new QHBoxLayout;
    rigaAnteprima->addWidget(Anteprima, 1);
    rigaAnteprima->addWidget(Vista);
    strisciaAnteprima->addLayout(rigaAnteprima);

    GBDati = RiquadroNominato(this, "GBDati", "Dati");
    GrigliaClassi = new QTableView(GBDati);
    GrigliaClassi->setObjectName("GrigliaClassi");
    // Tied to the position, so the colour must be the third field of the table; FormShow sets the
    // headings by position too.
    GrigliaClassi->setItemDelegateForColumn(2, new DelegatoColore(GrigliaClassi));
    GrigliaClassi->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* navigatore = new QHBoxLayout;
    for (const auto& [nome, testo] :
         {std::pair{"Primo", "|<"}, {"Precedente", "<"}, {"Successivo", ">"}, {"Ultimo", ">|"}}) {
        QPushButton* p = PulsanteClassi(GBDati, nome, testo);
        // A copy for the handler, which runs long after the loop variable is gone.
        const QString quale = QLatin1String(nome);
        connect(p, &QPushButton::clicked, this, [this, quale] {
            // Looked up at the click, because the model is created further down and may not exist
            // at all.
            const int n = Modello ? Modello->rowCount() : 0;
            const int r = RigaCorrente();
            // Both steps stop at the ends. With no current row r is -1, and "Precedente" and
            // "Successivo" both go to row 0.
            const int nuova = quale == "Primo"        ? 0
                              : quale == "Ultimo"     ? n - 1
                              : quale == "Precedente" ? std::max(0, r - 1)
                                                      : std::min(n - 1, r + 1);
            if (n > 0)
                GrigliaClassi->setCurrentIndex(Modello->index(nuova, 0));
        });
        navigatore->addWidget(p);
    }
    Inserisci = PulsanteClassi(GBDati, "Inserisci", "Inserisci");
    Elimina = PulsanteClassi(GBDati, "Elimina", "Elimina");
    navigatore->addWidget(Inserisci);
    navigatore->addWidget(Elimina);
    Ordina = PulsanteClassi(GBDati, "Ordina", "Ordina");
    Salva = PulsanteClassi(GBDati, "Salva", "Salva");
    Apri = PulsanteClassi(GBDati, "Apri", "Apri");
    auto* archivio = new QHBoxLayout;
    archivio->addWidget(Ordina);
    archivio->addWidget(Salva);
    archivio->addWidget(Apri);
    auto* dati = new QVBoxLayout(GBDati);
    dati->addWidget(GrigliaClassi);
    dati->addLayout(navigatore);
    dati->addLayout(archivio);

    auto* fissa = RiquadroNominato(this, "GBFissa", "Suddividi");
    RiquadroSuddividi =
        RiquadroScelte(fissa, "GruppoSuddividi", "Tipo di suddivisione",
                       {"Per range", "Per passo", "Per divisioni"}, GruppoSuddividi);
    // This group has no "Per range", so its ids are not those of the other group; Suddivisione
    // translates them.
    RiquadroSuddividiSpess = RiquadroScelte(fissa, "GruppoSuddividiSpess", "Tipo di suddivisione",
                                            {"Per passo", "Per divisioni"}, GruppoSuddividiSpess);
    EtichettaPrimoParametro = EtichettaNominata(fissa, "EtichettaPrimoParametro");
    PrimoParametro = CampoNominato(fissa, "PrimoParametro");
    EtichettaSecondoParametro = EtichettaNominata(fissa, "EtichettaSecondoParametro");
    SecondoParametro = CampoNominato(fissa, "SecondoParametro");
    EtichettaColoreIniziale = EtichettaNominata(fissa, "EtichettaColoreIniziale");
    ColoreIniziale = FormaClassi(fissa, "ColoreIniziale");
    EtichettaColorePassaggio = EtichettaNominata(fissa, "EtichettaColorePassaggio");
    ColorePassaggio = FormaClassi(fissa, "ColorePassaggio");
    EtichettaColoreFinale = EtichettaNominata(fissa, "EtichettaColoreFinale");
    ColoreFinale = FormaClassi(fissa, "ColoreFinale");
    Suddividi = PulsanteClassi(fissa, "Suddividi", "Suddividi");
    GBZonaPass = RiquadroNominato(fissa, "GBZonaPass", "Zona di passaggio");
    MinimoPassaggio = CampoNominato(GBZonaPass, "MinimoPassaggio");
    MassimoPassaggio = CampoNominato(GBZonaPass, "MassimoPassaggio");
    auto* zona = new QFormLayout(GBZonaPass);
    zona->addRow("-", MinimoPassaggio);
    zona->addRow("+", MassimoPassaggio);
    auto* parametri = new QFormLayout;
    parametri->addRow(EtichettaPrimoParametro, PrimoParametro);
    parametri->addRow(EtichettaSecondoParametro, SecondoParametro);
    parametri->addRow(EtichettaColoreIniziale, ColoreIniziale);
    parametri->addRow(EtichettaColorePassaggio, ColorePassaggio);
    parametri->addRow(EtichettaColoreFinale, ColoreFinale);
    auto* suddivisione = Impila(fissa, {RiquadroSuddividi, RiquadroSuddividiSpess});
    suddivisione->addLayout(parametri);
    suddivisione->addWidget(GBZonaPass);
    suddivisione->addWidget(Suddividi);

    auto* legenda = RiquadroNominato(this, "GBLegenda", "Legenda");
    UsaLegenda = CasellaNominata(legenda, "UsaLegenda", "Legenda dei valori");
    Titolo = CampoNominato(legenda, "Titolo");
    DisPendenze = CasellaNominata(legenda, "DisPendenze", "Grafico pendenze");
    TitPend = CampoNominato(legenda, "TitPend");
    Decimali = new QSpinBox(legenda);
    Decimali->setObjectName("Decimali");
    Decimali->setRange(0, 10);
    Htesti = CampoNominato(legenda, "Htesti");
    auto* moduloLegenda = new QFormLayout(legenda);
    moduloLegenda->addRow(UsaLegenda, Titolo);
    moduloLegenda->addRow(DisPendenze, TitPend);
    moduloLegenda->addRow(Traduci("Decimali"), Decimali);
    moduloLegenda->addRow(Traduci("Altezza dei testi : "), Htesti);

    auto* varie = RiquadroNominato(this, "Varie", "Varie");
    LabUnita = EtichettaNominata(varie, "LabUnita", "Unità di misura pendenze:");
    UnitaPendenze = ElencoNominato(varie, "UnitaPendenze");
    // The position of an entry is the unit's code, handed to ConvertiPendenza and stored in the
    // settings, so the order must not change.
    for (const char* unita : {"Per 1", "Per 10", "Per 100", "Per 1000", "Radianti",
                              "Gradi Sessagesimali", "Gradi centesimali"})
        UnitaPendenze->addItem(Traduci(unita));
    Scomponi = CasellaNominata(varie, "Scomponi", "Scomponi le facce in triangoli");
    auto* moduloVarie = new QFormLayout(varie);
    moduloVarie->addRow(LabUnita, UnitaPendenze);
    moduloVarie->addRow(Scomponi);

    Ok = PulsanteClassi(this, "Ok", "Ok");
    Ok->setDefault(true);
    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(anteprima);
    sinistra->addWidget(GBDati, 1);
    auto* destra = new QVBoxLayout;
    destra->addWidget(fissa);
    destra->addWidget(legenda);
    destra->addWidget(varie);
    destra->addStretch();
    destra->addWidget(Ok);
    auto* tutto = new QHBoxLayout(this);
    tutto->addLayout(sinistra, 1);
    tutto->addLayout(destra);

    // 0 means the table opened. Otherwise the grid stays without a model, and Modello being null
    // is the mark of that state.
    if (ApriTabella(*Classi, File) == 0) {
        Modello = new ModelloTabella(*Classi, this);
        // The colour is left out: it is chosen in the colour dialog opened by
        // GrigliaClassiCellClick, not typed.
        Modello->ImpostaCampiModificabili({"MINIMO", "MASSIMO"});
        GrigliaClassi->setModel(Modello);
        // Each edit reaches the disk at once. The signal sent by GrigliaClassiCellClick after a
        // colour change passes through here as well.
        connect(Modello, &QAbstractItemModel::dataChanged, this, [this] {
            Classi->Salva();
            AggiornaAnteprimaClassi();
        });
        // setModel creates the selection model, so this connection must follow it and would be
        // lost if another model were set.
        connect(GrigliaClassi->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this] { MostraPosizioneClassi(); });
    }
    // Without its table the editor has nothing to edit: only "Ok" stays.
    for (QWidget* w : {static_cast<QWidget*>(GBDati), static_cast<QWidget*>(fissa)})
        w->setEnabled(Modello != nullptr);

    connect(GrigliaClassi, &QTableView::clicked, this,
            [this](const QModelIndex& i) { GrigliaClassiCellClick(i.row(), i.column()); });
    connect(GruppoSuddividi, &QButtonGroup::idClicked, this, [this] { GruppoSuddividiClick(); });
    connect(GruppoSuddividiSpess, &QButtonGroup::idClicked, this,
            [this] { GruppoSuddividiSpessClick(); });
    connect(Suddividi, &QPushButton::clicked, this, &TFinClassi::SuddividiClick);
    connect(Ordina, &QPushButton::clicked, this, &TFinClassi::OrdinaClick);
    connect(Salva, &QPushButton::clicked, this, &TFinClassi::SalvaClick);
    connect(Apri, &QPushButton::clicked, this, &TFinClassi::ApriClick);
    connect(Vista, &QPushButton::clicked, this, &TFinClassi::AggiornaAnteprimaClassi);
    connect(Inserisci, &QPushButton::clicked, this, &TFinClassi::InserisciClick);
    connect(Elimina, &QPushButton::clicked, this, &TFinClassi::EliminaClick);
    for (QPushButton* forma : {ColoreIniziale, ColorePassaggio, ColoreFinale})
        connect(forma, &QPushButton::clicked, this, [this, forma] { ScegliColoreForma(forma); });
    connect(UnitaPendenze, &QComboBox::currentIndexChanged, this, &TFinClassi::UnitaPendenzeChange);
    connect(UsaLegenda, &QCheckBox::toggled, this, &TFinClassi::FormPaint);
    connect(DisPendenze, &QCheckBox::toggled, this, &TFinClassi::FormPaint);
    connect(Ok, &QPushButton::clicked, this, &TFinClassi::OkClick);
}

TFinClassi::~TFinClassi() {
    // A table that never opened has nothing to close.
    if (Classi->Aperta())
        ChiudiTabella(*Classi);
}

void TFinClassi::FormShow() {
    const ImpostazioniLegenda i = LeggiImpostazioniLegenda(Tipo, Indice, true);
    UsaLegenda->setChecked(i.UsaLegenda);
    DisPendenze->setChecked(i.DisPendenze);
    Htesti->setText(i.HTesti);
    Titolo->setText(i.Titolo);
    // Blocked so that setting the index does not run UnitaPendenzeChange; the bounds are converted
    // below and the preview is refreshed once at the end.
    UnitaPendenze->blockSignals(true);
    // An index outside 0 to 6 falls back to 2, "Per 100".
    UnitaPendenze->setCurrentIndex(i.UnitaPendenze >= 0 && i.UnitaPendenze < 7 ? i.UnitaPendenze
                                                                               : 2);
    UnitaPendenze->blockSignals(false);
    Decimali->setValue(i.Decimali);
    Scomponi->setChecked(i.Scomponi);
    TitPend->setText(i.TitPend);
    MinimoPassaggio->setText(i.Minimo);
    MassimoPassaggio->setText(i.Massimo);
    // Must be set before the splitting choice is shown, because GruppoSuddividiClick writes it
    // into the field.
    Divisioni = i.Divisioni;
    ImpostaColoreBottone(ColoreIniziale, i.ColSterro);
    ImpostaColoreBottone(ColorePassaggio, i.ColPassaggio);
    ImpostaColoreBottone(ColoreFinale, i.ColRiporto);
    // Also before the splitting choice, whose default limits and step are computed from the shown
    // bounds.
    if (Tipo == ClassiPendenza) {
        MinimoMostrato = ConvertiPendenza(UnitaPendenze->currentIndex(), MinimoGrezzo);
        MassimoMostrato = ConvertiPendenza(UnitaPendenze->currentIndex(), MassimoGrezzo);
    }
    const bool spessore = Tipo == ClassiSpessore;
    // The slope unit belongs to the slope kinds, the slope graph to the slope legend; the
    // splitting of bands is shown in every editor and always kept in section "Legenda".
    LabUnita->setVisible(Tipo == ClassiPendenza || spessore);
    UnitaPendenze->setVisible(Tipo == ClassiPendenza || spessore);
    DisPendenze->setVisible(Tipo == ClassiPendenza);
    TitPend->setVisible(Tipo == ClassiPendenza);
    ColorePassaggio->setVisible(spessore);
    EtichettaColorePassaggio->setVisible(spessore);
    RiquadroSuddividi->setVisible(!spessore);
    RiquadroSuddividiSpess->setVisible(spessore);
    if (spessore) {
        // Id 1 of the thickness group is "Per divisioni", so both branches open on the same kind
        // of splitting.
        SelezionaScelta(GruppoSuddividiSpess, 1);
        // The handler is called directly, as a choice set from code emits no idClicked.
        GruppoSuddividiSpessClick();
    } else {
        SelezionaScelta(GruppoSuddividi, PerDivisioni);
        GruppoSuddividiClick();
    }
    if (Modello) {
        Modello->ImpostaTitolo(0, Traduci("MINIMO"));
        Modello->ImpostaTitolo(1, Traduci("MASSIMO"));
        Modello->ImpostaTitolo(2, Traduci("COLORE"));
    }
    // Needed although toggled is connected: a box that already had the stored state emits nothing.
    FormPaint();
    AggiornaAnteprimaClassi();
    MostraPosizioneClassi();
    // Comes last because the generation reads the fields and colours filled above. An empty table
    // is below the two rows at which SuddividiClick asks, so no question appears.
    if (Modello && Classi->ContaRecord() == 0)
        SuddividiClick();
}

int TFinClassi::Suddivisione() const {
    // In the thickness group id 0 becomes PerPasso and anything else, even no choice,
    // PerDivisioni. The other group's ids are used as they are, with -1 for no choice.
    if (Tipo == ClassiSpessore)
        return GruppoSuddividiSpess->checkedId() == 0 ? PerPasso : PerDivisioni;
    return GruppoSuddividi->checkedId();
}

void TFinClassi::GruppoSuddividiClick() {
    // Cleared first, so that with no choice no label or value of the previous one remains.
    for (QLabel* l : {EtichettaPrimoParametro, EtichettaSecondoParametro, EtichettaColoreIniziale,
                      EtichettaColoreFinale})
        l->clear();
    PrimoParametro->clear();
    SecondoParametro->clear();
    const int s = Suddivisione();
    // Splitting by a number of divisions needs one parameter only.
    const bool conSecondo = s == PerRange || s == PerPasso;
    EtichettaPrimoParametro->setVisible(s >= 0);
    PrimoParametro->setVisible(s >= 0);
    EtichettaSecondoParametro->setVisible(conSecondo);
    SecondoParametro->setVisible(conSecondo);
    if (s == PerRange) {
        EtichettaPrimoParametro->setText(Traduci("Estremo inferiore"));
        // Widened by 0.001 on each side so that the extreme values fall inside the class: bounds
        // 10 and 20 are offered as 9.999000 and 20.001000.
        PrimoParametro->setText(NumeroClassi(MinimoMostrato - 0.001, 6));
        EtichettaSecondoParametro->setText(Traduci("Estremo superiore"));
        SecondoParametro->setText(NumeroClassi(MassimoMostrato + 0.001, 6));
        EtichettaColoreIniziale->setText(Traduci("Colore interno"));
        EtichettaColoreFinale->setText(Traduci("Colore esterno"));
    } else if (s == PerPasso) {
        EtichettaPrimoParametro->setText(Traduci("Estremo inferiore"));
        // Range and step work on the shown bounds, so for slopes these defaults are in the unit
        // selected when the choice is made.
        PrimoParametro->setText(NumeroClassi(InizioPredefinitoClassi(MinimoMostrato), 3));
        EtichettaSecondoParametro->setText(Traduci("Passo"));
        SecondoParametro->setText(
            NumeroClassi(PassoPredefinitoClassi(MinimoMostrato, MassimoMostrato), 3));
        EtichettaColoreIniziale->setText(Traduci("Colore iniziale"));
        EtichettaColoreFinale->setText(Traduci("Colore finale"));
    } else if (s == PerDivisioni) {
        EtichettaPrimoParametro->setText(Traduci("Numero divisioni"));
        // The number from the settings or from the last generation, not one typed and then
        // abandoned by switching choice.
        PrimoParametro->setText(QString::number(Divisioni));
        EtichettaColoreIniziale->setText(Traduci("Colore iniziale"));
        EtichettaColoreFinale->setText(Traduci("Colore finale"));
    }
}

void TFinClassi::GruppoSuddividiSpessClick() {
    GBZonaPass->hide();
    EtichettaColorePassaggio->clear();
    // The shared handler serves here too, because Suddivisione picks the group that fits the kind
    // of editor; only the passing colour and zone are added around it.
    GruppoSuddividiClick();
    EtichettaColorePassaggio->setText(Traduci("Colore passaggio"));
    // The passing zone is offered only when splitting by divisions.
    GBZonaPass->setVisible(Suddivisione() == PerDivisioni);
}

void TFinClassi::SuddividiClick() {
    // A range narrower than the tolerance cannot be split, so the table stays as it is and no
    // message appears.
    if (!Modello || std::abs(MinimoMostrato - MassimoMostrato) < TolleranzaGeometrica)
        return;
    // Nothing or a single class is overwritten without asking; from two on the user must agree.
    if (Classi->ContaRecord() >= 2 &&
        MostraMessaggio(Traduci("Esistono già delle classi. Sovrascriverle?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The corrected colours go back onto the buttons, so what the user sees is what the generation
    // below uses and what "Ok" stores.
    for (QPushButton* forma : {ColoreIniziale, ColorePassaggio, ColoreFinale})
        ImpostaColoreBottone(forma, CorreggiColoreEstremo(ColoreBottone(forma)));
    ParametriClassi p;
    p.Tipo = Tipo;
    p.Suddivisione = Suddivisione();
    p.Minimo = MinimoMostrato;
    p.Massimo = MassimoMostrato;
    // The first field is a count when splitting by divisions and a measure otherwise, hence the
    // two conversions.
    p.Parametro1 = p.Suddivisione == PerDivisioni ? ConvertiTestoIntero(PrimoParametro->text())
                                                  : ConvertiTestoReale(PrimoParametro->text());
    // Passed for every splitting; when the field is hidden GruppoSuddividiClick has left it empty.
    p.Parametro2 = ConvertiTestoReale(SecondoParametro->text());
    p.Colore1 = ColoreBottone(ColoreIniziale);
    p.Colore2 = ColoreBottone(ColorePassaggio);
    p.Colore3 = ColoreBottone(ColoreFinale);
    p.Zona1 = ConvertiTestoReale(MinimoPassaggio->text());
    p.Zona2 = ConvertiTestoReale(MassimoPassaggio->text());
    const ClassiGenerate g = GeneraClassi(p);
    // Tested before the table is touched, so a refusal keeps the old classes.
    if (g.TroppeRighe) {
        MostraMessaggio(TraduciFormato("Attenzione: le classi sarebbero più di %s: aumentare il "
                                       "passo o ridurre le divisioni",
                                       {QString::number(MassimoRigheClassi)}),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    // GeneraClassi returns the parameters it really used. A field is rewritten only when its value
    // changed, so a text already right keeps the form the user gave it.
    if (p.Suddivisione == PerPasso) {
        if (g.Parametro1 != p.Parametro1)
            PrimoParametro->setText(QString::number(g.Parametro1));
        if (g.Parametro2 != p.Parametro2)
            SecondoParametro->setText(QString::number(g.Parametro2));
    } else if (p.Suddivisione == PerDivisioni) {
        // Remembered even when unchanged: OkClick stores this member, and the field is refilled
        // from it when the user comes back to this splitting.
        Divisioni = int(g.Parametro1);
        if (g.Parametro1 != p.Parametro1)
            PrimoParametro->setText(QString::number(Divisioni));
    }
    // A generation that makes nothing leaves the table as it was.
    if (g.Righe.empty())
        return;
    Clessidra clessidra;
    // The old classes go only now that new ones are ready; the rows follow the order of g.Righe.
    Classi->Azzera();
    for (const ClasseTematica& c : g.Righe) {
        const int r = Classi->Aggiungi();
        Classi->ScriviReale(r, "MINIMO", c.Minimo);
        Classi->ScriviReale(r, "MASSIMO", c.Massimo);
        Classi->ScriviIntero(r, "COLORE", c.Colore);
    }
    // One save after the last row, not one for each row.
    Classi->Salva();
    RicaricaGriglia(0);
}

void TFinClassi::RicaricaGriglia(int riga) {
    Modello->Ricarica();
    // The row asked for is held within the grid: asking for row 5 when 5 rows remain selects row
    // 4. An empty grid gets no current row.
    if (Modello->rowCount() > 0)
        GrigliaClassi->setCurrentIndex(
            Modello->index(std::clamp(riga, 0, Modello->rowCount() - 1), 0));
    AggiornaAnteprimaClassi();
    // Called even though a change of current row does the same, because the count may change while
    // the current row does not.
    MostraPosizioneClassi();
}

int TFinClassi::RigaCorrente() const {
    // -1 means no current row.
    return GrigliaClassi->currentIndex().isValid() ? GrigliaClassi->currentIndex().row() : -1;
}

void TFinClassi::MostraPosizioneClassi() {
    const int n = Modello ? Modello->rowCount() : 0;
    // Counted from 1 for the user: row 2 of 5 reads "3/5", and no current row reads 0.
    GBDati->setTitle(Traduci("Dati - Posizione ") + QString::number(RigaCorrente() + 1) + "/" +
                     QString::number(n));
}

void TFinClassi::GrigliaClassiCellClick(int riga, int colonna) {
    AggiornaAnteprimaClassi();
    // The grid column is compared with the field's position, so grid columns are taken to follow
    // the table's fields.
    if (!Modello || colonna != Classi->PosizioneCampo("COLORE"))
        return;
    const int record = Modello->Record(riga);
    int scelto = 0;
    // The record is tested first, so the colour is read only for a row that exists. Leaving the
    // colour dialog without a choice changes nothing.
    if (record < 0 ||
        !ScegliColore(int(Classi->LeggiIntero(record, colonna)), scelto, false, false))
        return;
    Classi->ScriviIntero(record, colonna, scelto);
    Classi->Salva();
    const QModelIndex cella = Modello->index(riga, colonna);
    // The value was written past the model, so the signal is sent by hand: it repaints the cell
    // and, through the constructor's handler, the preview.
    Q_EMIT Modello->dataChanged(cella, cella);
}

void TFinClassi::ScegliColoreForma(QPushButton* forma) {
    int scelto = 0;
    // Changes the button alone; the colour takes effect at the next generation and is stored by
    // OkClick.
    if (ScegliColore(ColoreBottone(forma), scelto, false, false))
        ImpostaColoreBottone(forma, scelto);
}

void TFinClassi::OrdinaClick() {
    if (!Modello)
        return;
    OrdinaTabella(*Classi, "MINIMO", false);
    // Back to the first row, since after sorting the old row number may belong to another class.
    RicaricaGriglia(0);
}

void TFinClassi::SalvaClick() {
    if (!Modello)
        return;
    const QString destinazione =
        UI().ScegliFileDaSalvare(Traduci("Salva classe"), QFileInfo(File).absolutePath() + "/",
                                 Traduci("File di classi") + QStringLiteral(" (*.CLS)"));
    if (destinazione.trimmed().isEmpty())
        return;
    QString file = destinazione;
    // Added only when no extension was typed: "scala" becomes "scala.CLS", while "scala.txt" is
    // kept.
    if (QFileInfo(file).suffix().isEmpty())
        file += ".CLS";
    // The copy is made from the file on disk, so what is still in memory must be written first.
    Classi->Salva();
    CopiaClassi(File, file, false);
}

void TFinClassi::ApriClick() {
    if (!Modello)
        return;
    const QString sorgente =
        UI().ScegliFileDaAprire(Traduci("Apri classe"), QFileInfo(File).absolutePath(),
                                Traduci("File di classi") + QStringLiteral(" (*.CLS)"));
    // Choosing the table being edited does nothing; it would be copied onto itself.
    if (sorgente.trimmed().isEmpty() || QFileInfo(sorgente) == QFileInfo(File))
        return;
    // The chosen table replaces ours only once checked and copied whole.
    Tabella prova;
    // The fields are looked up only if the file opens. All three are required, since grid, preview
    // and generation use them by name.
    const bool classi = prova.Apri(sorgente) && prova.PosizioneCampo("MINIMO") >= 0 &&
                        prova.PosizioneCampo("MASSIMO") >= 0 && prova.PosizioneCampo("COLORE") >= 0;
    // Let go: a refused table is opened again to tell why.
    prova.Abbandona();
    if (!classi) {
        CopiaClassi(sorgente, File, true); // tells the user why
        return;
    }
    // Our table must be closed while its file is replaced. The same Tabella object is then opened
    // again, so Modello, built on it, stays connected.
    ChiudiTabella(*Classi);
    CopiaClassi(sorgente, File, false);
    ApriTabella(*Classi, File);
    RicaricaGriglia(0);
}

void TFinClassi::InserisciClick() {
    if (!Modello)
        return;
    const int riga = RigaCorrente();
    // The insertion point is the record of the current row or, without one, the position just
    // after the last record, which also suits an empty table.
    const int record = riga >= 0 ? Modello->Record(riga) : Classi->ContaRecord();
    Clessidra clessidra;
    Classi->Inserisci(record);
    Classi->Salva();
    RicaricaGriglia(record);
}

void TFinClassi::EliminaClick() {
    const int riga = RigaCorrente();
    // Tested before the question, so the user is not asked about a row that is not there.
    if (!Modello || riga < 0)
        return;
    if (MostraMessaggio(Traduci("Eliminare la riga corrente?"), MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    Clessidra clessidra;
    Classi->Cancella(Modello->Record(riga));
    Classi->Compatta();
    Classi->Salva();
    // The same number now means the class that followed. If the last was deleted, RicaricaGriglia
    // moves to the new last one.
    RicaricaGriglia(riga);
}

void TFinClassi::UnitaPendenzeChange() {
    if (Tipo == ClassiPendenza) {
        // Converted from the raw bounds and not from those shown, so switching units back and
        // forth adds no rounding and no double conversion.
        MinimoMostrato = ConvertiPendenza(UnitaPendenze->currentIndex(), MinimoGrezzo);
        MassimoMostrato = ConvertiPendenza(UnitaPendenze->currentIndex(), MassimoGrezzo);
    }
    // In the other kinds the bounds stay as they are and the unit is only a setting to store.
    AggiornaAnteprimaClassi();
}

// Paints nothing: it sets which legend fields are enabled, at opening and whenever one of the two
// boxes is toggled.
void TFinClassi::FormPaint() {
    Titolo->setEnabled(UsaLegenda->isChecked());
    TitPend->setEnabled(DisPendenze->isChecked());
    // Decimals and text height serve both the legend and the slope graph, so either box is enough
    // to enable them.
    const bool testi = UsaLegenda->isChecked() || DisPendenze->isChecked();
    Decimali->setEnabled(testi);
    Htesti->setEnabled(testi);
}

std::vector<TFinClassi::RiquadroAnteprima> TFinClassi::Riquadri() const {
    return Anteprima->Riquadri();
}

void TFinClassi::AggiornaAnteprimaClassi() {
    const QString nome = NomeTipoClassi(Tipo);
    DatiLav->setText(nome + Traduci(" minima :") + NumeroClassi(MinimoMostrato, 3) + "  " + nome +
                     Traduci(" massima :") + NumeroClassi(MassimoMostrato, 3));
    Anteprima->Classi.clear();
    // Read from the table and not from the grid; records marked as deleted are skipped. Without a
    // table the strip shows the work range alone.
    if (Modello)
        for (int r = 0; r < Classi->ContaRecord(); ++r)
            if (!Classi->Cancellato(r))
                Anteprima->Classi.push_back({Classi->LeggiReale(r, "MINIMO"),
                                             Classi->LeggiReale(r, "MASSIMO"),
                                             int(Classi->LeggiIntero(r, "COLORE"))});
    Anteprima->Minimo = MinimoMostrato;
    Anteprima->Massimo = MassimoMostrato;
    // update only schedules the repaint, so several calls in a row end in a single drawing.
    Anteprima->update();
}

void TFinClassi::OkClick() {
    ImpostazioniLegenda i;
    i.UsaLegenda = UsaLegenda->isChecked();
    i.DisPendenze = DisPendenze->isChecked();
    // The texts are stored as typed, without a check that they are numbers.
    i.HTesti = Htesti->text();
    i.Titolo = Titolo->text();
    i.UnitaPendenze = UnitaPendenze->currentIndex();
    i.Decimali = Decimali->value();
    i.Scomponi = Scomponi->isChecked();
    i.TitPend = TitPend->text();
    i.Minimo = MinimoPassaggio->text();
    i.Massimo = MassimoPassaggio->text();
    // Taken from the last generation, not from the field: a number typed without pressing
    // "Suddividi" is not stored.
    i.Divisioni = Divisioni;
    i.DivisionType = GruppoSuddividi->checkedId();
    i.DivisionSpess = GruppoSuddividiSpess->checkedId();
    i.ColSterro = ColoreBottone(ColoreIniziale);
    i.ColPassaggio = ColoreBottone(ColorePassaggio);
    i.ColRiporto = ColoreBottone(ColoreFinale);
    // The settings must be written before accept, because MostraEditorClassi reads nothing back
    // from the dialog.
    ScriviImpostazioniLegenda(Tipo, Indice, i);
    accept();
}

void MostraEditorClassi(int tipo, int indice, const QString& file, double minimo, double massimo) {
    auto* finestra =
        new TFinClassi(tipo, indice, file, minimo, massimo, QApplication::activeWindow());
    // The result is not needed: classes and settings have been written by the dialog itself.
    finestra->exec();
    delete finestra;
}
