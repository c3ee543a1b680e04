/*
 * Steps through the selected polylines of the drawing and gives their vertices elevations between
 * two end values. Corrente is the row where the search for the shown polyline starts, and
 * Successiva is the row after that polyline, so moving on means copying the second into the first.
 * FormShow resets both and shows the first polyline; ButEseguiClick searches again from Corrente,
 * completes the three values, writes the elevations and refreshes the view. The typed fields are
 * checked twice, when the focus leaves them and again before the calculation.
 */
#include "cad/tools/TFinInterpola.h"

#include "cad/tools/CADUtInterpola.h"
#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Traduzione.h"

#include <QFocusEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The undo code of an interpolation, named in the undo names file.
constexpr int CodiceInterpola = 231;

// Fixed notation with the drawing's coordinate precision; what it returns is rounded, so it is
// meant for display.
QString Reale(double valore) {
    return QString::number(valore, 'f', StatoCAD.PrecisioneCoordinate);
}

// An empty field is not given; the caller has refused a text that is no number.
std::optional<double> Valore(const QLineEdit* campo) {
    if (campo->text().isEmpty())
        return std::nullopt;
    return LeggiNumeroReale(campo->text());
}

// The negative width pads the translated caption with blanks on its right to 16 characters, so
// that the values line up in the fixed font of ListBoxDati. A longer caption is not cut and pushes
// its value to the right.
QString Riga(const char* etichetta, const QString& valore) {
    return QStringLiteral("%1:%2").arg(Traduci(etichetta), -16).arg(valore);
}

} // namespace

TFinInterpola::TFinInterpola(QWidget* padre) : FinestraModulo(padre) {
    setObjectName("TFinInterpola");
    setWindowTitle(Traduci("Interpola Polilinea"));
    auto* generali = new QGroupBox(Traduci("Dati Generali "), this);
    ListBoxGenerali = new QListWidget(generali);
    ListBoxGenerali->setObjectName("ListBoxGenerali");
    (new QVBoxLayout(generali))->addWidget(ListBoxGenerali);
    auto* corrente = new QGroupBox(Traduci("Polilinea corrente "), this);
    ListBoxDati = new QListWidget(corrente);
    ListBoxDati->setObjectName("ListBoxDati");
    ListBoxDati->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    (new QVBoxLayout(corrente))->addWidget(ListBoxDati);
    GroupBoxPol = new QGroupBox(this);
    GroupBoxPol->setObjectName("GroupBoxPol");
    auto* campi = new QFormLayout(GroupBoxPol);
    auto campo = [&](const char* nome, const char* etichetta) {
        auto* c = new QLineEdit(GroupBoxPol);
        c->setObjectName(QString::fromLatin1(nome));
        // Without this filter the dialog would not see the focus leave the field, and bad text
        // would be found only at the next calculation.
        c->installEventFilter(this);
        campi->addRow(Traduci(etichetta), c);
        return c;
    };
    EditQuota1 = campo("EditQuota1", "Quota iniziale");
    EditPendenza = campo("EditPendenza", "Pendenza");
    EditQuota2 = campo("EditQuota2", "Quota finale");
    ButEsegui = Pulsante(this, "ButEsegui", "&Esegui");
    ButSuccessivo = Pulsante(this, "ButSuccessivo", "&Successivo");
    ButChiudi = Pulsante(this, "ButChiudi", "&Chiudi");
    QHBoxLayout* pulsanti = RigaPulsantiPiede({}, {ButEsegui, ButSuccessivo, ButChiudi});
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(generali);
    colonna->addWidget(corrente, 1);
    colonna->addWidget(GroupBoxPol);
    colonna->addLayout(pulsanti);
    resize(520, 480);
    connect(ButEsegui, &QPushButton::clicked, this, &TFinInterpola::ButEseguiClick);
    connect(ButSuccessivo, &QPushButton::clicked, this, &TFinInterpola::ButSuccessivoClick);
    connect(ButChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

// Watches the three edit fields and checks one as the focus leaves it. InControllo keeps out the
// focus changes that ControllaCampo itself causes.
bool TFinInterpola::eventFilter(QObject* oggetto, QEvent* evento) {
    // The focus a message box or another window takes is no leaving of the field.
    if (evento->type() == QEvent::FocusOut && !InControllo &&
        static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason)
        if (auto* campo = qobject_cast<QLineEdit*>(oggetto))
            ControllaCampo(campo);
    return QDialog::eventFilter(oggetto, evento);
}

bool TFinInterpola::ControllaCampo(QLineEdit* campo) {
    // An empty field is accepted here, because it stands for a value that is not given.
    if (campo->text().isEmpty() || LeggiNumeroReale(campo->text()))
        return true;
    // The flag must be up before the message box opens and stay up through setFocus: both can take
    // the focus from a field, and the filter would then call this method again and show a second
    // message.
    InControllo = true;
    MostraMessaggio(Traduci("Valore non valido"), MB_OK);
    campo->setFocus();
    InControllo = false;
    return false;
}

// The fields are cleared first because MostraPolilinea fills just the two elevations, and those
// only when it finds a polyline with at least two vertices. The button for the next polyline is
// enabled before the last call, which can only disable it.
void TFinInterpola::FormShow() {
    for (QLineEdit* campo : {EditQuota1, EditPendenza, EditQuota2})
        campo->clear();
    GroupBoxPol->setTitle(Traduci("Polilinea "));
    Corrente = Successiva = 0;
    MostraDatiGenerali();
    MostraPolilinea(0);
    ButSuccessivo->setEnabled(true);
    ButEsegui->setFocus();
    AggiornaPulsanteSuccessivo();
}

void TFinInterpola::MostraDatiGenerali() {
    int totale = 0;
    const int selezionate = PolilineeSelezionate(totale);
    int teste = 0, scelte = 0;
    // Counts the head records, those with role 'E'. A negative mark leaves a record out of both
    // numbers, 0 counts it as not selected and a positive one as selected.
    for (const auto& r : StatoCAD.ListaEntita)
        if (r->Ruolo == 'E' && r->MarcaSelezione >= 0) {
            ++teste;
            scelte += r->MarcaSelezione != 0 ? 1 : 0;
        }
    ListBoxGenerali->clear();
    auto riga = [](const char* etichetta, int a, int b) {
        return QStringLiteral("%1 %2/%3").arg(Traduci(etichetta), -25).arg(a).arg(b);
    };
    ListBoxGenerali->addItem(riga("Entita' selezionate:", scelte, teste));
    ListBoxGenerali->addItem(riga("Polilinee selezionate:", selezionate, totale));
}

void TFinInterpola::MostraPolilinea(int inizio) {
    ListBoxDati->clear();
    // The notice goes in first and is replaced only once a polyline with two or more vertices is
    // found, so both early returns leave it in view.
    ListBoxDati->addItem(Traduci("NESSUNA POLILINEA SELEZIONATA DA INTERPOLARE"));
    const auto p = CercaPolilineaDaInterpolare(inizio);
    if (!p)
        return;
    // Set before the vertex count is tested, so that a polyline with too few vertices is still
    // stepped over by the next search.
    Successiva = p->Successiva;
    if (p->Vertici.size() < 2)
        return;
    const auto& lista = StatoCAD.ListaEntita;
    const qint64 layer = lista[static_cast<size_t>(p->Testa)]->Layer;
    ListBoxDati->clear();
    ListBoxDati->addItem(Riga("Tipo entita'", Traduci("POLILINEA")));
    ListBoxDati->addItem(Riga("Lunghezza 2D", Reale(p->Lunghezza)));
    ListBoxDati->addItem(Riga("Layer", layer >= 0 && layer < qint64(StatoCAD.ListaLayer.size())
                                           ? StatoCAD.ListaLayer[size_t(layer)]->Nome
                                           : QString()));
    ListBoxDati->addItem(Riga("Numero vertici", QString::number(p->Vertici.size())));
    ListBoxDati->addItem(Traduci("LISTA VERTICI (E, N, Q)"));
    int numero = 0;
    for (int riga : p->Vertici) {
        const InfoEntita& v = *lista[static_cast<size_t>(riga)];
        ListBoxDati->addItem(
            TraduciFormato("Vertice %s : (%s, %s, %s)",
                           {QString::number(++numero), Reale(v.X1), Reale(v.Y1), Reale(v.Z1)}));
    }
    const double primo = lista[static_cast<size_t>(p->Vertici.front())]->Z1;
    const double ultimo = lista[static_cast<size_t>(p->Vertici.back())]->Z1;
    // Fifteen significant digits rather than the display precision, so that running the
    // calculation on untouched fields keeps the end elevations practically as they are stored.
    EditQuota1->setText(QString::number(primo, 'g', 15));
    EditQuota2->setText(QString::number(ultimo, 'g', 15));
}

// Looks ahead from Successiva, so the button goes off while the last selected polyline is on view
// and not one click later.
void TFinInterpola::AggiornaPulsanteSuccessivo() {
    if (!CercaPolilineaDaInterpolare(Successiva))
        ButSuccessivo->setEnabled(false);
}

void TFinInterpola::ButEseguiClick() {
    // The polyline is searched again rather than remembered, because its rows and length come from
    // the drawing list as it is now.
    const auto p = CercaPolilineaDaInterpolare(Corrente);
    if (!p) {
        int totale = 0;
        if (PolilineeSelezionate(totale) == 0)
            MostraMessaggio(Traduci("Attenzione: Nessuna polilinea selezionata!"), MB_OK);
        return;
    }
    Successiva = p->Successiva;
    // Valore relies on this check: after it, a field without a value can only be an empty one.
    for (QLineEdit* campo : {EditQuota1, EditPendenza, EditQuota2})
        if (!ControllaCampo(campo))
            return;
    // The elevations are shared out by plan distance, so a polyline whose vertices all fall on one
    // plan point has nothing to share them over.
    if (p->Vertici.size() < 2 || p->Lunghezza <= TolleranzaGeometrica) {
        MostraMessaggio(Traduci("Attenzione: la polilinea ha lunghezza nulla"), MB_OK);
        return;
    }
    // When both elevations are given the slope is recomputed and a typed one is ignored; to use a
    // slope, one elevation must be emptied. Over a length of 50, a start of 100 and a slope of
    // 0.02 give an end of 101.
    QuoteInterpola quote{Valore(EditQuota1), Valore(EditPendenza), Valore(EditQuota2)};
    if (!CompletaQuoteInterpola(quote, p->Lunghezza)) {
        MostraMessaggio(Traduci("Dati insufficienti"), MB_OK);
        return;
    }
    EditQuota1->setText(Reale(*quote.Quota1));
    EditQuota2->setText(Reale(*quote.Quota2));
    EditPendenza->setText(Reale(*quote.Pendenza));
    InterpolaQuotePolilinea(*p, *quote.Quota1, *quote.Quota2, CodiceInterpola,
                            ++StatoCAD.IdOperazioneAnnulla);
    // Shown again from the same start row, so the list has the new elevations and the user stays
    // on this polyline.
    MostraPolilinea(Corrente);
}

void TFinInterpola::ButSuccessivoClick() {
    Corrente = Successiva;
    MostraPolilinea(Corrente);
    AggiornaPulsanteSuccessivo();
}

void MostraInterpolaPolilinea() {
    TFinInterpola dialogo;
    dialogo.exec();
}
