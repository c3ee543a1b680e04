#include "cad/edit/CADCancella.h"
#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADUndo.h"
#include "support/DisegnoCompleto.h"
#include "support/DisegnoVuoto.h"

#include <QList>

namespace {

QList<int> CodiciGancio;

class CancellaTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(100, 100, 1);
        CodiciGancio.clear();
        StatoCAD.GancioCancella = [](int codice) { CodiciGancio.append(codice); };
        // Four lines drawn by one command, logged under operation 1.
        StatoCAD.IdOperazioneAnnulla = 1;
        for (int i = 0; i < 4; ++i)
            CreaEntitaLinea(i, 0, 0, i, 10, 0, {.CodiceComando = 1, .IdOperazione = 1});
    }

    static void Seleziona(std::initializer_list<int> righe, qint16 marca = 1) {
        for (int riga : righe)
            StatoCAD.ListaEntita[riga]->MarcaSelezione = marca;
        StatoCAD.ContatoreSelezionati = static_cast<int>(righe.size());
    }

    static QList<double> Ascisse() {
        QList<double> x;
        for (const auto& entita : StatoCAD.ListaEntita)
            x.append(entita->X1);
        return x;
    }
};

} // namespace

TEST_F(CancellaTest, CancellaLaSelezioneSottoUnaNuovaOperazioneAnnullabileInUnaVolta) {
    Seleziona({1, 3});
    StatoCAD.ListaEntita[2]->MarcaSelezione = 2; // picked by an editing command: stays
    AvviaComandoCancella(ComandoCancella);
    EXPECT_EQ(Ascisse(), QList<double>({0, 2}));
    EXPECT_EQ(Ui.Righe.last(), "CANCELLA: 2 entita' cancellate");
    EXPECT_EQ(StatoCAD.ContatoreEntita, 2);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_EQ(StatoCAD.IdOperazioneAnnulla, 2);
    EXPECT_EQ(CodiciGancio, QList<int>{122});

    // One undo brings back exactly the erased lines, unselected; the lines themselves stay.
    AnnullaUltimaOperazione();
    EXPECT_EQ(Ascisse(), QList<double>({0, 2, 1, 3}));
    EXPECT_EQ(StatoCAD.ListaEntita[3]->MarcaSelezione, 0);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 4);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 1); // the line marked 2
}

TEST_F(CancellaTest, IlGancioRiceveIlCodiceDiAvvioNonLUltimoComando) {
    const struct {
        int Avvio;
        int UltimoComando;
    } casi[] = {{2010, 122}, {122, 2010}, {2014, 0}};
    for (const auto& caso : casi) {
        CodiciGancio.clear();
        StatoCAD.UltimoComando = caso.UltimoComando;
        Seleziona({0});
        AvviaComandoCancella(caso.Avvio);
        EXPECT_EQ(CodiciGancio, QList<int>{caso.Avvio}) << caso.Avvio;
        // The code went with that erase: a later core call is told only its own code.
        EXPECT_EQ(StatoCAD.CodiceCancellazione, ComandoCancella);
    }
    EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
}

TEST_F(CancellaTest, UnGancioCheSvuotaLaSelezioneNonFaCancellareNulla) {
    StatoCAD.GancioCancella = [](int) {
        for (const auto& entita : StatoCAD.ListaEntita)
            entita->MarcaSelezione = 0;
        StatoCAD.ContatoreSelezionati = 0;
    };
    Seleziona({0, 1});
    const int operazioni = static_cast<int>(StatoCAD.ListaOperazioniAnnulla.size());
    AvviaComandoCancella(2010);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 4u);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 4);
    EXPECT_EQ(Ui.Righe.last(), "CANCELLA: 0 entita' cancellate");
    EXPECT_EQ(static_cast<int>(StatoCAD.ListaOperazioniAnnulla.size()), operazioni);
}

TEST_F(CancellaTest, EliminaEntitaMarcateRegistraPerAnnullareSoloConIlCodiceDellaCancellazione) {
    // A tool's own mark, removed without an undo copy: only code 122 keeps them.
    Seleziona({0, 2}, 20);
    const size_t copie = StatoCAD.ListaCopieAnnulla.size();
    EXPECT_EQ(EliminaEntitaMarcate(20, 801, ComandoCancella), 2);
    EXPECT_EQ(StatoCAD.ListaCopieAnnulla.size(), copie);
    EXPECT_EQ(Ascisse(), QList<double>({1, 3}));
    // An entity goes whole with its head, whatever its vertices' marks; a vertex marked
    // without its head leaves its polyline alone.
    auto polilinea = [](qint16 marcaTesta, qint16 marcaVertice) {
        CreaTestaPolilinea({.Marca = marcaTesta});
        for (double v : {0.0, 5.0, 9.0})
            AggiungiVerticePolilinea(
                v, v, 0, 0, static_cast<int>(StatoCAD.ListaEntita.size()),
                {.Marca = static_cast<qint16>(v == 5 ? marcaVertice : 0), .CodiceComando = 3});
    };
    polilinea(5, 5);
    polilinea(0, 5);
    ++StatoCAD.IdOperazioneAnnulla;
    EXPECT_EQ(EliminaEntitaMarcate(5, ComandoCancella, ComandoCancella), 1);
    EXPECT_EQ(StatoCAD.ListaCopieAnnulla.size(), copie + 4);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 6u);
    EXPECT_EQ(StatoCAD.ListaEntita[2]->Ruolo, 'E');
    EXPECT_EQ(StatoCAD.ListaEntita[2]->MarcaSelezione, 0);
    EXPECT_EQ(StatoCAD.ListaEntita[4]->MarcaSelezione, 5);
    // The undo puts the polyline back in one piece, head first.
    AnnullaUltimaOperazione();
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 10u);
    EXPECT_EQ(StatoCAD.ListaEntita[6]->Ruolo, 'E');
    EXPECT_EQ(StatoCAD.ListaEntita[7]->Ruolo, 'C');
    EXPECT_EQ(StatoCAD.ListaEntita[9]->X1, 9);
}

namespace {

// What tells one record from another, the selection mark apart.
QString Impronta(const InfoEntita& e) {
    return QStringLiteral("%1%2 h%3 %4,%5 l%6 c%7 g%8 o%9 '%10' n%11 b%12")
        .arg(e.Ruolo)
        .arg(e.Tipo)
        .arg(e.Handle)
        .arg(e.X1)
        .arg(e.Y1)
        .arg(e.Layer)
        .arg(e.Colore)
        .arg(e.Gruppo)
        .arg(e.Operazione)
        .arg(e.Testo)
        .arg(e.Nascosto)
        .arg(e.BordiInterni ? static_cast<int>(e.BordiInterni->size()) : 0);
}

// The records of each entity, head first, as lists of prints.
QList<QStringList> RecordPerEntita() {
    QList<QStringList> entita;
    for (const auto& r : StatoCAD.ListaEntita) {
        if (r->Ruolo != 'C' || entita.isEmpty())
            entita.append(QStringList());
        entita.last().append(Impronta(*r));
    }
    return entita;
}

} // namespace

TEST_F(CancellaTest, LAnnullamentoRimetteOgniRecordDiOgniTipoComEraInFondoEIContatori) {
    StatoCAD.ListaEntita.clear();
    PreparaDisegnoCompleto();
    StatoCAD.ContatoreEntita = AggiornaContatoreOggetti(StatoCAD.ContatoreSelezionati);
    const QList<QStringList> prima = RecordPerEntita();
    const int entita = StatoCAD.ContatoreEntita;
    const QStringList layer = [] {
        QStringList nomi;
        for (const auto& l : StatoCAD.ListaLayer)
            nomi.append(l->Nome + QString::number(l->Congelato));
        return nomi;
    }();
    // Every other entity selected as a pick leaves it: head, vertices and sides marked.
    QList<QStringList> restano, cancellate;
    int testa = -1;
    for (const auto& r : StatoCAD.ListaEntita) {
        if (r->Ruolo != 'C')
            ++testa;
        if (testa % 2 == 1)
            r->MarcaSelezione = 1;
    }
    for (int i = 0; i < prima.size(); ++i)
        (i % 2 == 1 ? cancellate : restano).append(prima[i]);
    const int selezionate = static_cast<int>(cancellate.size());
    StatoCAD.ContatoreSelezionati = selezionate;
    ASSERT_GT(selezionate, 5);

    AvviaComandoCancella(ComandoCancella);
    EXPECT_EQ(RecordPerEntita(), restano);
    EXPECT_EQ(StatoCAD.ContatoreEntita, entita - selezionate);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);

    AnnullaUltimaOperazione();
    EXPECT_EQ(RecordPerEntita(), restano + cancellate);
    for (const auto& r : StatoCAD.ListaEntita)
        EXPECT_EQ(r->MarcaSelezione, 0);
    EXPECT_EQ(StatoCAD.ContatoreEntita, entita);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);
    QStringList layerDopo;
    for (const auto& l : StatoCAD.ListaLayer)
        layerDopo.append(l->Nome + QString::number(l->Congelato));
    EXPECT_EQ(layerDopo, layer);
}

TEST_F(CancellaTest, EntitaMoncheScelteMostrateCancellateERimesseSenzaDanni) {
    // Records a damaged file or an interrupted command may leave: picked, framed, shown
    // selected, erased and given back without harm.
    StatoCAD.ListaEntita.clear();
    auto& lista = StatoCAD.ListaEntita;
    AggiungiRecord(lista, 'C', 'O').X1 = 1; // a vertex without its head
    AggiungiRecord(lista, 'E', 'O');        // polylines without vertices
    AggiungiRecord(lista, 'E', 'O').Fattore = 1;
    AggiungiRecord(lista, 'E', 'O').Fattore = 1;
    AggiungiRecord(lista, 'C', 'O').X1 = 5; // ... and with one
    InfoEntita& area = AggiungiRecord(lista, 'E', 'R');
    area.BordiInterni = std::make_unique<ListaInfoEntita>();
    AggiungiRecord(*area.BordiInterni, 'E', 'I');
    AggiungiRecord(lista, 'E', 'H');
    AggiungiRecord(lista, 'E', 'F');
    AggiungiRecord(lista, 'C', 'F').X2 = 10;
    AggiungiRecord(lista, 'E', 'T');
    AggiungiRecord(lista, 'E', 'E');
    AggiungiRecord(lista, 'E', 'A');
    AggiungiRecord(lista, 'E', 'C');
    AggiungiRecord(lista, 'E', 'K').Testo = "NESSUNO";
    AggiungiRecord(lista, 'C', 'T').Testo = "attributo alla fine";
    const size_t records = lista.size();
    StatoCAD.ModiOsnap = 256 | 512;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {5.0, 0.0}, {50.0, 50.0}})
        CercaEntitaInPunto(SelezionePunto, 1, 1, x, y, 0, 0, "*", "", 0);
    DeselezionaTutto(false);
    EXPECT_GT(CercaEntitaInPunto(SelezioneFinestra, 1, 1, -1, -1, 20, 20, "*", "", 0), 0);
    DeselezionaTutto(false);
    CercaEntitaInPunto(SelezioneFinestra, 1, 1, 20, 20, -1, -1, "*", "", 0);
    for (const auto& r : lista)
        r->MarcaSelezione = 1;
    RigeneraDisegno(true);
    StatoCAD.ContatoreSelezionati = 12;
    AvviaComandoCancella(ComandoCancella);
    // The vertex without a head belongs to no entity: it stays.
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0]->X1, 1);
    AnnullaUltimaOperazione();
    EXPECT_EQ(lista.size(), records);
}

TEST_F(CancellaTest, UnaCancellazioneCheTogliePortaIlDisegnoAModificato) {
    // The survey erases are not marked by the registry as drawing commands: the erase itself
    // tells that the drawing changed, so that closing asks to save it.
    const struct {
        int Codice;
        bool GancioRinuncia;
        bool Modificato;
    } casi[] = {{2010, false, true}, {2014, false, true}, {122, false, true}, {2010, true, false}};
    for (const auto& caso : casi) {
        StatoCAD.GancioCancella =
            caso.GancioRinuncia ? [](int) { DeselezionaTutto(false); } : [](int) {};
        StatoCAD.DisegnoModificato = false;
        Seleziona({0});
        AvviaComandoCancella(caso.Codice);
        EXPECT_EQ(StatoCAD.DisegnoModificato, caso.Modificato) << caso.Codice;
    }
    // A selection phase ended later erases as well.
    StatoCAD.GancioCancella = [](int) {};
    StatoCAD.DisegnoModificato = false;
    StatoCAD.ContatoreSelezionati = 0;
    AvviaComandoCancella(2011);
    Seleziona({0});
    CancellaEntitaSelezionate();
    EXPECT_TRUE(StatoCAD.DisegnoModificato);
}
