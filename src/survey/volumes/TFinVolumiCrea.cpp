/*
 * Collects the data of one design plane, with a single dialog serving four kinds of plane. The
 * constructor builds the groups of all four and FormShow leaves visible the one that matches Tag.
 * Numbers are checked twice by the same Exit methods: when the user leaves an edit, through
 * eventFilter, and again on Ok. The values leave the dialog through the VolumiIni settings, not
 * through a return value, so the caller learns only whether Ok went through.
 */
#include "survey/volumes/TFinVolumiCrea.h"

#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "survey/contours/QuoteCurveQt.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/volumes/ImpostazioniVolumi.h"
#include "survey/volumes/PianiQt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The literals hold accented letters such as "è", so they are decoded as UTF-8 before the
// translation.
QString TestoCrea(const char* testo) {
    return Traduci(QString::fromUtf8(testo));
}

const char* const MessaggioQuota = "Attenzione: la quota non è corretta";
const char* const MessaggioQuotaPunto = "Attenzione: la quota punto non è corretta";
// The two slope messages serve both the barycentre group and the point group.
const char* const MessaggioPendEst = "Attenzione: la pendenza asse Est non è corretta";
const char* const MessaggioPendNord = "Attenzione: la pendenza asse Nord non è corretta";
const char* const MessaggioDislivello = "Attenzione: il dislivello non è corretto";

// The four notes on the sign of the slopes.
void AggiungiNotePendenze(QFormLayout* modulo, QWidget* gruppo) {
    for (const char* nota : {"Asse Est pendenza positiva in salita verso Est",
                             "Asse Est pendenza negativa in discesa verso Est",
                             "Asse Nord pendenza positiva in salita verso Nord",
                             "Asse Nord pendenza negativa in discesa verso Nord"})
        modulo->addRow(new QLabel(TestoCrea(nota), gruppo));
}

} // namespace

TFinVolumiCrea::TFinVolumiCrea(int tag, QWidget* genitore) : FinestraModulo(genitore), Tag(tag) {
    setObjectName("FinVolumiCrea");
    setWindowTitle(TestoCrea("Volumi - Crea"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // ElencoStrati is handed over to be set by the call; the rest of the class uses the list
    // through it.
    GruppoElencoStrati =
        CreaGruppoStrati(this, TestoCrea("Scegliere lo strato/modello:"), ElencoStrati);

    const auto gruppo = [this](const char* nome) {
        auto* g = new QGroupBox(this);
        g->setObjectName(QLatin1String(nome));
        return g;
    };
    const auto campo = [this](QFormLayout* modulo, QGroupBox* g, const char* titolo,
                              const char* nome) {
        auto* edit = new QLineEdit(g);
        edit->setObjectName(QLatin1String(nome));
        // The filter goes on the point name edits too, but eventFilter has no entry for them, so
        // leaving one of them triggers no check.
        edit->installEventFilter(this);
        modulo->addRow(TestoCrea(titolo), edit);
        return edit;
    };
    GruppoPianoOriz = gruppo("GruppoPianoOriz");
    auto* oriz = new QFormLayout(GruppoPianoOriz);
    Quota = campo(oriz, GruppoPianoOriz, "Quota:", "Quota");

    GruppoPianoInclBaric = gruppo("GruppoPianoInclBaric");
    auto* baric = new QFormLayout(GruppoPianoInclBaric);
    QuotaPuntoB = campo(baric, GruppoPianoInclBaric, "Quota punto e/o di compenso:", "QuotaPuntoB");
    AggiungiNotePendenze(baric, GruppoPianoInclBaric);
    PendEstB = campo(baric, GruppoPianoInclBaric, "Pendenza asse Est:", "PendEstB");
    PendNordB = campo(baric, GruppoPianoInclBaric, "Pendenza asse Nord:", "PendNordB");

    GruppoPianoInclPunto = gruppo("GruppoPianoInclPunto");
    auto* punto = new QFormLayout(GruppoPianoInclPunto);
    NomePuntoP = campo(punto, GruppoPianoInclPunto, "Nome punto:", "NomePuntoP");
    DislivelloP = campo(punto, GruppoPianoInclPunto, "Dislivello:", "DislivelloP");
    AggiungiNotePendenze(punto, GruppoPianoInclPunto);
    PendEstP = campo(punto, GruppoPianoInclPunto, "Pendenza asse Est:", "PendEstP");
    PendNordP = campo(punto, GruppoPianoInclPunto, "Pendenza asse Nord:", "PendNordP");

    GruppoPiano3Punti = gruppo("GruppoPiano3Punti");
    auto* tre = new QFormLayout(GruppoPiano3Punti);
    PuntoA = campo(tre, GruppoPiano3Punti, "Nome punto A:", "PuntoA");
    PuntoB = campo(tre, GruppoPiano3Punti, "Nome punto B:", "PuntoB");
    PuntoC = campo(tre, GruppoPiano3Punti, "Nome punto C:", "PuntoC");

    QHBoxLayout* pulsanti = CreaPulsantiPiano(this, CBSalvaDati, OkButton, AnnullaButton);

    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(5, 3, 5, 5);
    colonna->setSpacing(5);
    colonna->addWidget(GruppoElencoStrati);
    // All four groups enter the layout, in Tag order. A hidden widget takes no room in a Qt
    // layout, so the window ends up as tall as the one group FormShow leaves visible.
    for (QGroupBox* g :
         {GruppoPianoOriz, GruppoPianoInclBaric, GruppoPianoInclPunto, GruppoPiano3Punti})
        colonna->addWidget(g);
    colonna->addLayout(pulsanti);
    // Wide enough for the caption "Piano di progetto - Calcolo volumi".
    GruppoElencoStrati->setMinimumWidth(340);
    // Ties the window to the layout's size hint: it follows the visible group and the user cannot
    // resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(OkButton, &QPushButton::clicked, this, &TFinVolumiCrea::OkButtonClick);
}

bool TFinVolumiCrea::eventFilter(QObject* oggetto, QEvent* evento) {
    if (UscitaDalCampo(evento, AnnullaButton)) {
        // Pairs each numeric edit with its check. A new numeric field needs a row here, or it will
        // be checked only on Ok.
        const std::pair<QObject*, bool (TFinVolumiCrea::*)()> uscite[] = {
            {Quota, &TFinVolumiCrea::QuotaExit},
            {QuotaPuntoB, &TFinVolumiCrea::QuotaPuntoBExit},
            {PendEstB, &TFinVolumiCrea::PendEstBExit},
            {PendNordB, &TFinVolumiCrea::PendNordBExit},
            {DislivelloP, &TFinVolumiCrea::DislivelloPExit},
            {PendEstP, &TFinVolumiCrea::PendEstPExit},
            {PendNordP, &TFinVolumiCrea::PendNordPExit}};
        for (const auto& [campo, uscita] : uscite)
            if (oggetto == campo)
                (this->*uscita)();
    }
    // The outcome of the check is not used here: the event goes on to the base class either way,
    // so the edit still handles its own loss of focus.
    return QDialog::eventFilter(oggetto, evento);
}

void TFinVolumiCrea::FormShow() {
    MostraStratiPiano(ElencoStrati, CBSalvaDati);
    setWindowTitle(TestoCrea("Piano di progetto - Calcolo volumi"));
    const std::pair<QGroupBox*, const char*> gruppi[] = {
        {GruppoPianoOriz, "Crea piano di progetto orizzontale:"},
        {GruppoPianoInclBaric, "Crea piano di progetto inclinato passante per il baricentro:"},
        {GruppoPianoInclPunto, "Crea piano di progetto inclinato passante per un punto:"},
        {GruppoPiano3Punti, "Crea piano di progetto passante per 3 punti:"}};
    // Tag counts from 1 and the table from 0: Tag 3 shows gruppi[2], the plane through a point.
    // With a Tag outside 1 to 4 all four groups are hidden.
    for (int i = 0; i < 4; ++i) {
        gruppi[i].first->setTitle(TestoCrea(gruppi[i].second));
        gruppi[i].first->setVisible(Tag == i + 1);
    }
    // Read only after MostraStratiPiano, which is given the check box above.
    const bool salvati = CBSalvaDati->isChecked();
    // PendEst and PendNord each fill two edits, because the barycentre and point groups share the
    // stored slopes: a slope confirmed with Tag 2 comes back with Tag 3.
    const std::pair<QLineEdit*, const Impostazione<QString>*> valori[] = {
        {Quota, &VolumiIni::QuotaProg},      {QuotaPuntoB, &VolumiIni::QuotaPunto},
        {PendEstB, &VolumiIni::PendEst},     {PendNordB, &VolumiIni::PendNord},
        {NomePuntoP, &VolumiIni::NomePunto}, {DislivelloP, &VolumiIni::Dislivello},
        {PendEstP, &VolumiIni::PendEst},     {PendNordP, &VolumiIni::PendNord},
        {PuntoA, &VolumiIni::PuntoA},        {PuntoB, &VolumiIni::PuntoB},
        {PuntoC, &VolumiIni::PuntoC}};
    for (const auto& [campo, valore] : valori)
        campo->setText(salvati ? valore->ValoreOppure(QString()) : QString());
}

// An empty text stands for a valid field; otherwise the translated message is passed on to be
// shown.
bool TFinVolumiCrea::Controlla(QLineEdit* campo, const char* messaggio) {
    return AccettaCampo(campo, NumeroValido(campo->text()) ? QString() : TestoCrea(messaggio));
}

// This and the Exit methods below tie one edit to its message. Their result matters only to
// OkButtonClick.
bool TFinVolumiCrea::QuotaExit() {
    return Controlla(Quota, MessaggioQuota);
}
bool TFinVolumiCrea::QuotaPuntoBExit() {
    return Controlla(QuotaPuntoB, MessaggioQuotaPunto);
}
bool TFinVolumiCrea::PendEstBExit() {
    return Controlla(PendEstB, MessaggioPendEst);
}
bool TFinVolumiCrea::PendNordBExit() {
    return Controlla(PendNordB, MessaggioPendNord);
}
bool TFinVolumiCrea::DislivelloPExit() {
    return Controlla(DislivelloP, MessaggioDislivello);
}
bool TFinVolumiCrea::PendEstPExit() {
    return Controlla(PendEstP, MessaggioPendEst);
}
bool TFinVolumiCrea::PendNordPExit() {
    return Controlla(PendNordP, MessaggioPendNord);
}

void TFinVolumiCrea::OkButtonClick() {
    // Stored before the checks, so the state of the box is kept even when Ok is then refused.
    VolumiIni::SalvaDati.Scrivi(CBSalvaDati->isChecked());
    // No group is visible for such a Tag, so there is nothing to check or store and the dialog
    // simply closes as accepted.
    if (Tag < 1 || Tag > 4) {
        accept();
        return;
    }
    // The index is -1 when the list is empty or nothing is selected.
    if (ElencoStrati->currentIndex() < 0) {
        MostraMessaggio(TestoCrea("Attenzione: è necessario specificare lo strato/modello"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    bool validi = true;
    switch (Tag) {
    case 1:
        validi = QuotaExit();
        break;
    case 2:
        // The && stops at the first wrong field, so the user gets one message at a time: if
        // PendEstB fails, PendNordB is not looked at until the next Ok.
        validi = QuotaPuntoBExit() && PendEstBExit() && PendNordBExit();
        break;
    case 3:
        validi = DislivelloPExit() && PendEstPExit() && PendNordPExit();
        break;
    // Tag 4 has three point names and no numbers, so validi stays true.
    default:
        break;
    }
    if (!validi)
        return;
    // Writing starts only here, after the checks, so a refused Ok leaves the stored model and
    // plane values as they were.
    ScriviStratoPiano(ElencoStrati);
    // Only the fields of the visible group are listed. Writing them all would let the hidden
    // PendEstP overwrite the PendEst just typed in PendEstB, as both use the same key.
    std::vector<std::pair<const Impostazione<QString>*, QLineEdit*>> chiavi;
    switch (Tag) {
    case 1:
        chiavi = {{&VolumiIni::QuotaProg, Quota}};
        break;
    case 2:
        chiavi = {{&VolumiIni::QuotaPunto, QuotaPuntoB},
                  {&VolumiIni::PendEst, PendEstB},
                  {&VolumiIni::PendNord, PendNordB}};
        break;
    case 3:
        chiavi = {{&VolumiIni::NomePunto, NomePuntoP},
                  {&VolumiIni::Dislivello, DislivelloP},
                  {&VolumiIni::PendEst, PendEstP},
                  {&VolumiIni::PendNord, PendNordP}};
        break;
    // Only Tag 4 can get here, since values outside 1 to 4 returned earlier.
    default:
        chiavi = {{&VolumiIni::PuntoA, PuntoA},
                  {&VolumiIni::PuntoB, PuntoB},
                  {&VolumiIni::PuntoC, PuntoC}};
        break;
    }
    // Written whether or not CBSalvaDati is ticked: the box decides only if FormShow shows the
    // values again next time.
    for (const auto& [impostazione, campo] : chiavi)
        impostazione->Scrivi(campo->text());
    accept();
}

// The window is gone on return, so after true the values are to be read from VolumiIni.
bool MostraVolumiCrea(int tag) {
    TFinVolumiCrea finestra(tag);
    return finestra.exec() == QDialog::Accepted;
}
