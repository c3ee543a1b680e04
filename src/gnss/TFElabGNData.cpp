/*
 * Asks for the start date, hour and duration of a recording and returns them as numbers. The
 * dialog holds five lists of padded texts, and its OK button refuses dates that do not exist.
 * ChiediDataRegistrazione wraps it: it picks the starting values, runs the dialog and writes the
 * choice back to its arguments. The same texts serve to select an entry, to store the choice and
 * to read the numbers, so the padding of the lists and of the selected values has to agree.
 */
#include "gnss/TFElabGNData.h"

#include "foundation/Messaggi.h"
#include "gnss/NBImpElabGNData.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Also the floor for the last year: with a system clock set before 2008 the list still holds this
// one entry.
constexpr int PrimoAnno = 2008;

// The entries from `primo` to `ultimo`, padded with "0" to `cifre` digits.
void RiempiNumeri(QComboBox* elenco, int primo, int ultimo, int cifre) {
    // rightJustified pads but does not cut: with `cifre` 2 the number 3 becomes "03", and with
    // `cifre` 1 the number 24 stays "24".
    for (int n = primo; n <= ultimo; ++n)
        elenco->addItem(QString::number(n).rightJustified(cifre, u'0'));
}

// Selects the entry equal to `testo`; none when no entry is.
void Seleziona(QComboBox* elenco, const QString& testo) {
    // The whole text has to match, so "3" does not find "03". findText then gives -1, which leaves
    // the list without a selection.
    elenco->setCurrentIndex(elenco->findText(testo, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

// An empty or unselected list gives 0, because toInt() returns 0 for text that is not a number.
int Intero(const QComboBox* elenco) {
    return elenco->currentText().trimmed().toInt();
}

} // namespace

TFElabGNData::TFElabGNData(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FElabGNData");
    setWindowTitle(Traduci("Scarica dati dal server"));

    CBGiorno = ElencoNominato(this, "CBGiorno");
    RiempiNumeri(CBGiorno, 1, 31, 2);
    // The blank entry reads as day 0, which OkDataClick refuses.
    CBGiorno->addItem(QString());
    CBMese = ElencoNominato(this, "CBMese");
    RiempiNumeri(CBMese, 1, 12, 2);
    CBAnno = ElencoNominato(this, "CBAnno");
    // Up to this year: a list that stopped at a fixed year would leave today's data out.
    RiempiNumeri(CBAnno, PrimoAnno, std::max(PrimoAnno, QDate::currentDate().year()), 4);
    CBOra = ElencoNominato(this, "CBOra");
    RiempiNumeri(CBOra, 0, 23, 2);
    CBDurata = ElencoNominato(this, "CBDurata");
    RiempiNumeri(CBDurata, 1, 24, 1);

    auto* data = new QGridLayout;
    data->addWidget(
        EtichettaNominata(this, "EtichettaData", "Data inizio registrazione: gg/mm/aaaa"), 0, 0, 1,
        5);
    data->addWidget(CBGiorno, 1, 0);
    data->addWidget(EtichettaNominata(this, "BarraGiornoMese", "/"), 1, 1);
    data->addWidget(CBMese, 1, 2);
    data->addWidget(EtichettaNominata(this, "BarraMeseAnno", "/"), 1, 3);
    data->addWidget(CBAnno, 1, 4);
    data->addWidget(EtichettaNominata(this, "EtichettaOra", "Ora inizio registrazione (0-24)"), 2,
                    0, 1, 4);
    data->addWidget(CBOra, 2, 4);
    data->addWidget(EtichettaNominata(this, "EtichettaDurata", "Durata registrazione (ore):"), 3, 0,
                    1, 4);
    data->addWidget(CBDurata, 3, 4);
    data->addWidget(
        EtichettaNominata(this, "NotaUTC", "Viene usato l'orario internazionale GPS (UTC)"), 4, 0,
        1, 5);

    OkData = Pulsante(this, "OkData", "OK", nullptr, InvioPulsante::AncheAttivo);
    OkData->setDefault(true);
    AnnullaData = Pulsante(this, "AnnullaData", "Annulla", nullptr, InvioPulsante::AncheAttivo);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(data);
    colonna->addLayout(RigaPulsantiPiede({}, {OkData, AnnullaData}));

    connect(OkData, &QPushButton::clicked, this, &TFElabGNData::OkDataClick);
    connect(AnnullaData, &QPushButton::clicked, this, &QDialog::reject);
}

void TFElabGNData::OkDataClick() {
    const QString giorno = CBGiorno->currentText().trimmed();
    // Each list is valid by itself but the combination may not be: 29/02/2024 passes, 29/02/2023
    // and 31/04 do not. Without accept() the dialog stays open, so the user can correct the date.
    if (!QDate(Intero(CBAnno), Intero(CBMese), giorno.toInt()).isValid()) {
        MostraMessaggio(
            TraduciFormato("Attenzione! La data %s non esiste.",
                           {giorno + "/" + CBMese->currentText() + "/" + CBAnno->currentText()}),
            MB_OK | MB_ICONWARNING);
        return;
    }
    accept();
}

// A year of 0 on entry means that the caller has no date: the last stored choice is shown, and the
// new one is stored on OK. With another year the caller's values are shown and the stored choice
// is left alone. After a cancel the arguments keep their values.
bool ChiediDataRegistrazione(int& anno, int& mese, int& giorno, int& ora, int& durata) {
    TFElabGNData finestra;
    const bool dalChiamante = anno != 0;
    const DataRegistrazione mostrata =
        dalChiamante ? DataRegistrazione{QString::number(anno).rightJustified(4, u'0'),
                                         QString::number(mese).rightJustified(2, u'0'),
                                         QString::number(giorno).rightJustified(2, u'0'),
                                         QString::number(ora).rightJustified(2, u'0'),
                                         QString::number(durata)}
                     : ImpostazioniDataRegistrazione.Leggi();
    // A value outside the list, such as a year before 2008, leaves that list unselected, and OK is
    // then refused until a year is chosen.
    Seleziona(finestra.CBAnno, mostrata.Anno);
    Seleziona(finestra.CBMese, mostrata.Mese);
    Seleziona(finestra.CBGiorno, mostrata.Giorno);
    Seleziona(finestra.CBOra, mostrata.Ora);
    Seleziona(finestra.CBDurata, mostrata.Durata);
    if (finestra.exec() != QDialog::Accepted)
        return false;
    // Kept as padded texts and not as numbers, so that the next call finds the same entries when
    // it selects them.
    const DataRegistrazione scelta{finestra.CBAnno->currentText(), finestra.CBMese->currentText(),
                                   finestra.CBGiorno->currentText(), finestra.CBOra->currentText(),
                                   finestra.CBDurata->currentText()};
    if (!dalChiamante)
        ImpostazioniDataRegistrazione.Scrivi(scelta);
    // toInt() reads in base 10, so "08" gives 8 in spite of the leading zero.
    anno = Intero(finestra.CBAnno);
    mese = Intero(finestra.CBMese);
    giorno = Intero(finestra.CBGiorno);
    ora = Intero(finestra.CBOra);
    durata = Intero(finestra.CBDurata);
    return true;
}
