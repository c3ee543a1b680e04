/*
 * Reads line types, hatch patterns and stroke fonts from text files into the drawing's lists. Each
 * loader resolves the path, splits the whole file into lines and passes them to a parser that
 * works from one '*' header to the next. Since lines are consumed in order and cannot be put back,
 * a parser that meets the following header returns it to its caller. Bad numbers and unreadable
 * files are thrown as exceptions, and the loaders turn them into messages; what stays in the list
 * after a failure differs from loader to loader.
 */
#include "foundation/CADFileStili.h"

#include "foundation/CADFunzioni.h"
#include "foundation/Costanti.h"
#include "foundation/stringhe.h"
#include "platform/Codifica.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"

#include <QFile>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// The kinds of element, shared by line types and hatch lines; the hatch lines made here use only
// the first three.
constexpr int Punto = 0;
constexpr int Spazio = 1;
constexpr int Tratto = 2;
constexpr int Croce = 3;
constexpr int TestoIncluso = 5;
// The first length is for the built-in continuous type, the second for a definition in a file that
// has no elements or no total length.
constexpr double TrattoSenzaFine = 10000000;
constexpr double TrattoPieno = 1.7e308;
// The records of the Windows edition were fixed-size: excess entries are ignored.
constexpr size_t MassimoElementi = 150;
constexpr double GradiInRadianti = 0.017453292519943295;
// Shapes between two moves of the status gauge.
constexpr int FormePerAvanzamento = 15;

// The lines of a style file in reading order, with the byte position reached.
class LettoreRighe {
  public:
    // Splits the bytes before decoding them, so that the positions count file bytes. "A", CR, LF,
    // "B" is 4 bytes: the line "A" ends at position 3 and "B" at 4, where the clamp holds back the
    // 5 that a missing last line break would give.
    explicit LettoreRighe(const QByteArray& contenuto) {
        qsizetype inizio = 0;
        while (inizio < contenuto.size()) {
            qsizetype fine = contenuto.indexOf('\n', inizio);
            if (fine < 0)
                fine = contenuto.size();
            QByteArray riga = contenuto.mid(inizio, fine - inizio);
            if (riga.endsWith('\r'))
                riga.chop(1);
            Righe.append(DaWindows1252(riga));
            inizio = fine + 1;
            Posizioni.push_back(std::min(inizio, contenuto.size()));
        }
    }

    bool Fine() const { return Prossima >= Righe.size(); }
    qint64 Posizione() const { return Prossima == 0 ? 0 : Posizioni[Prossima - 1]; }

    // The next line exactly as written; empty past the end.
    QString Leggi() { return Fine() ? QString() : Righe[Prossima++]; }

    // The next line that is neither blank nor a ';' comment, trimmed; empty at the end.
    QString ProssimaSignificativa() {
        // The line returned may be the last one, so Fine() can already be true while the caller
        // holds a valid text.
        while (!Fine()) {
            const QString riga = TogliSpazi(Leggi());
            if (!riga.isEmpty() && !riga.startsWith(u';'))
                return riga;
        }
        return QString();
    }

  private:
    QStringList Righe;
    std::vector<qint64> Posizioni;
    qsizetype Prossima = 0;
};

QByteArray LeggiContenuto(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    return file.readAll();
}

QString Campo(const QString& riga, int n) {
    return EstraiCampoSeparatore(riga, QStringLiteral(","), n);
}

// Element fields run from `primo` on; the first one is trimmed, the first empty one ends.
QString CampoElemento(const QString& riga, int n, int primo) {
    return n == primo ? TogliSpazi(Campo(riga, n)) : Campo(riga, n);
}

double LeggiNumero(const QString& testo) {
    bool valido = false;
    const double valore = testo.trimmed().toDouble(&valido);
    if (!valido || !std::isfinite(valore))
        throw ErroreConversione(testo);
    return valore;
}

void AccodaErrore(const QString& messaggio) {
    AccodaMessaggio(Traduci("Errore") + " (" + messaggio + ")");
}

// Field 1 still carries the header's '*', which mid(1) drops. The cut to `lunghezza` comes last,
// so it limits the converted name.
QString NomeDaIntestazione(const QString& intestazione, int lunghezza) {
    return ConvertiMaiuscolo(Campo(intestazione, 1).mid(1)).left(lunghezza);
}

void AssicuraContinua(ListaRecord<InfoTipoLinea>& lista) {
    if (CercaTipoLinea(Traduci("CONTINUA"), lista) < 0)
        lista.push_back(CreaTipoLineaContinua());
}

// A bracketed element runs up to the field holding ']', or to the end of the line.
ElementoTipoLinea LeggiTestoIncluso(const QString& riga, int& n) {
    // The line was split at commas that also occur inside the brackets, so the pieces are joined
    // again. In "A,[T,F,S=1],-2" the element starts at n = 2 and ends at n = 4; `n` is a
    // reference, so the caller's loop goes on with field 5. The element has length 0.
    const int ultimo = static_cast<int>(riga.count(u',')) + 1;
    QStringList parti{Campo(riga, n)};
    while (!parti.last().contains(u']') && n < ultimo)
        parti.append(Campo(riga, ++n));
    return {TestoIncluso, 0, parti.join(u',')};
}

ElementoTipoLinea LeggiElementoTipoLinea(const QString& campo) {
    // The first character picks the kind: "-0.5" is a gap of 0.5, "x2" a cross of 2, "0.5" a dash.
    // A plain number below the tolerance, such as "0", becomes a dot of length 0.
    if (campo.startsWith(u'-'))
        return {Spazio, std::abs(LeggiNumero(campo)), {}};
    if (campo.startsWith(u'x'))
        return {Croce, std::abs(LeggiNumero(campo.mid(1))), {}};
    const double valore = std::abs(LeggiNumero(campo));
    if (valore >= TolleranzaGeometrica)
        return {Tratto, valore, {}};
    return {Punto, 0, {}};
}

std::vector<ElementoTipoLinea> LeggiElementiTipoLinea(const QString& riga) {
    std::vector<ElementoTipoLinea> elementi;
    double totale = 0;
    for (int n = 2;; ++n) {
        const QString campo = CampoElemento(riga, n, 2);
        if (campo.isEmpty())
            break;
        const ElementoTipoLinea elemento =
            campo.startsWith(u'[') ? LeggiTestoIncluso(riga, n) : LeggiElementoTipoLinea(campo);
        // Elements past the limit are still parsed, so a bad number among them makes the file
        // fail, but they are neither kept nor added to the total.
        if (elementi.size() < MassimoElementi) {
            elementi.push_back(elemento);
            totale += elemento.Lunghezza;
        }
    }
    // A pattern without length could never advance along a line: "A,0,0" holds two dots with total
    // 0, and becomes one long dash.
    if (elementi.empty() || totale <= 0)
        return {{Tratto, TrattoPieno, {}}};
    return elementi;
}

std::unique_ptr<InfoTipoLinea> LeggiTipoLinea(const QString& intestazione, const QString& riga) {
    auto tipo = std::make_unique<InfoTipoLinea>();
    tipo->Nome = NomeDaIntestazione(intestazione, 25);
    tipo->Descrizione = Campo(intestazione, 2).left(30);
    tipo->Elementi = LeggiElementiTipoLinea(riga);
    return tipo;
}

void LeggiTipiLinea(LettoreRighe& righe, ListaRecord<InfoTipoLinea>& lista) {
    QString intestazione = righe.ProssimaSignificativa();
    // Tested after the header has been read: a header on the last line has no definition and is
    // dropped. The definition is the line directly below its header, taken as it stands without
    // skipping blanks or comments.
    while (!righe.Fine()) {
        auto tipo = LeggiTipoLinea(intestazione, righe.Leggi());
        // The first definition of a name wins, whether it was in the list before or came earlier
        // in this file.
        if (CercaTipoLinea(tipo->Nome, lista) < 0)
            lista.push_back(std::move(tipo));
        intestazione = righe.ProssimaSignificativa();
    }
}

// Only one correction: file angles from -360 to 720 degrees land in [0, 2*pi).
double NormalizzaAngoloTratteggio(double angolo) {
    // A full turn converted from degrees may miss DuePi by a rounding error, so it is caught with
    // a tolerance before the comparisons. Otherwise 450 degrees becomes 90 and -45 becomes 315.
    if (std::abs(angolo - DuePi) < TolleranzaGeometrica)
        return 0;
    if (angolo > DuePi)
        return angolo - DuePi;
    if (angolo < 0)
        return angolo + DuePi;
    return angolo;
}

ElementoTratteggio ElementoDaValore(double valore) {
    if (valore == 0)
        return {Punto, 0};
    return {valore > 0 ? Tratto : Spazio, std::abs(valore)};
}

LineaTratteggio LeggiLineaTratteggio(const QString& riga) {
    // The fields in their order, so that the first bad one is the one reported.
    double campi[5];
    // All five must be numbers: angle in degrees, origin x and y, then dx and dy. The elements
    // from field 6 on are optional, and without them the line has a total length of 0.
    for (int n = 1; n <= 5; ++n)
        campi[n - 1] = LeggiNumero(Campo(riga, n));
    std::vector<double> elementi;
    for (int n = 6;; ++n) {
        const QString campo = CampoElemento(riga, n, 6);
        if (campo.isEmpty())
            break;
        elementi.push_back(LeggiNumero(campo));
    }
    return CreaLineaTratteggio(campi[0], campi[1], campi[2], campi[3], campi[4], elementi);
}

// Reads the pattern under `intestazione` into `lista`; returns the next header, or an
// empty text when the file ended.
QString LeggiModelloTratteggio(const QString& intestazione, LettoreRighe& righe,
                               ListaRecord<InfoModelloTratteggio>& lista) {
    auto modello = std::make_unique<InfoModelloTratteggio>();
    modello->Nome = NomeDaIntestazione(intestazione, 60);
    QString riga = righe.Leggi();
    // Pattern lines run up to the next '*'. Lines beyond the limit are still read, because the
    // reader has to reach that header. `modello` joins the list only at the end, so an exception
    // in one of its lines discards this pattern alone.
    while (!riga.startsWith(u'*')) {
        LineaTratteggio linea = LeggiLineaTratteggio(riga);
        if (modello->Linee.size() < MassimoLineeTratteggio)
            modello->Linee.push_back(std::move(linea));
        riga = righe.ProssimaSignificativa();
        if (riga.isEmpty())
            break;
    }
    lista.push_back(std::move(modello));
    return riga;
}

// Decodes the shapes of a font file. Pen and scale carry over from one shape to the next.
class LettoreFonte {
  public:
    LettoreFonte(LettoreRighe& righe, InfoFonte& fonte) : Righe(righe), Fonte(fonte) {}

    // The first significant line is passed over, field 1 of the next gives `Sopra`, and the line
    // after that is the first shape's header. From there LeggiForma returns the header of the
    // following shape each time.
    void Leggi() {
        Righe.ProssimaSignificativa();
        Fonte.Sopra = LeggiInteroDecimale(Campo(TogliSpazi(Righe.Leggi()), 1));
        QString intestazione = TogliSpazi(Righe.Leggi());
        for (int forme = 1; !Righe.Fine(); ++forme) {
            const int codice = CodiceForma(intestazione);
            // Ends the font without an error and keeps the shapes read so far. CodiceForma returns
            // 0 for an unreadable code, so that case stops here as well, and `Forme` is only
            // indexed from 1 to 255.
            if (codice < 1 || codice > 255)
                return;
            intestazione = LeggiForma(Fonte.Forme[codice]);
            if (forme % FormePerAvanzamento == 0)
                UI().PosizioneBarraStato(static_cast<int>(Righe.Posizione()));
        }
    }

  private:
    static int LeggiInteroDecimale(const QString& testo) {
        bool valido = false;
        const int valore = testo.trimmed().toInt(&valido);
        if (!valido)
            throw ErroreConversione(testo);
        return valore;
    }

    // Written with a leading '0' a code is hexadecimal.
    static int LeggiCodice(const QString& campo) {
        // "10" is ten, while "010" is sixteen.
        bool valido = false;
        const int valore = campo.toInt(&valido, campo.startsWith(u'0') ? 16 : 10);
        if (!valido)
            throw ErroreConversione(campo);
        return valore;
    }

    static int CodiceForma(const QString& intestazione) {
        const QString codice = TogliSpazi(Campo(intestazione, 1).mid(1));
        bool valido = false;
        const int valore = codice.toInt(&valido, codice.startsWith(u'0') ? 16 : 10);
        return valido ? valore : 0;
    }

    // The next line, joined with the following ones while it ends with ',', and its fields:
    // split once, since a shape's line is read field by field.
    void LeggiDefinizione() {
        // The joined text replaces the previous definition, and the field index starts again with
        // it. Past the end of the file Leggi gives an empty line, which LeggiForma takes as the
        // end.
        Definizione = TogliSpazi(Righe.Leggi());
        while (Definizione.endsWith(u',') && !Righe.Fine())
            Definizione += TogliSpazi(Righe.Leggi());
        Campi = Definizione.split(u',');
        Indice = 0;
    }

    // value() gives an empty text past the last field. LeggiForma reads that as the end of the
    // line, whereas a command still waiting for an argument fails with a conversion error.
    QString ProssimoCampo() { return TogliSpazi(Campi.value(Indice++)); }

    // Returns the next shape header, or an empty text when the file ended.
    QString LeggiForma(std::vector<TrattoFonte>& tratti) {
        tratti.clear();
        LeggiDefinizione();
        for (;;) {
            const QString campo = ProssimoCampo();
            // A '*' means the line just loaded is the next shape's header, so it is returned
            // whole. A "0", an empty field or a ';' drops the rest of the line and loads another
            // one into the same shape.
            if (campo.startsWith(u'*'))
                return Definizione;
            if (campo.isEmpty() || campo.startsWith(u';') || campo == u"0") {
                if (Righe.Fine())
                    return QString();
                LeggiDefinizione();
            } else if (!EseguiComando(campo, tratti)) {
                // The strokes gathered before the unsupported command go too, so the shape stays
                // empty instead of half drawn. Pen and scale keep the values it had set.
                tratti.clear();
                return SaltaAllaProssimaForma();
            }
        }
    }

    QString SaltaAllaProssimaForma() {
        while (!Righe.Fine()) {
            const QString riga = TogliSpazi(Righe.Leggi());
            if (riga.startsWith(u'*'))
                return riga;
        }
        return QString();
    }

    // False when the shape uses an arc, which this font format does not draw.
    bool EseguiComando(const QString& campo, std::vector<TrattoFonte>& tratti) {
        const int codice = LeggiCodice(campo);
        switch (codice) {
        case 1:
            PennaGiu = 1;
            return true;
        case 2:
            PennaGiu = 0;
            return true;
        case 3:
            DividiScala(LeggiCodice(ProssimoCampo()));
            return true;
        case 4:
            Scala *= LeggiCodice(ProssimoCampo());
            return true;
        case 5:
        case 6:
        case 7:
            return true;
        case 8:
            AggiungiSpostamento(tratti);
            return true;
        case 9:
            // The pairs go on until (0,0), which returns false and is itself not stored.
            while (AggiungiSpostamento(tratti))
                ;
            return true;
        case 10:
        case 11:
        case 12:
        case 13:
            return false;
        case 14:
            SaltaComando();
            return true;
        default:
            AggiungiVettore(campo, codice, tratti);
            return true;
        }
    }

    void DividiScala(int divisore) {
        // `Scala` is a double, so dividing by zero would not stop the program but would make the
        // strokes that follow infinite or undefined.
        if (divisore == 0)
            throw std::runtime_error("Divisione per zero");
        Scala /= divisore;
    }

    // Command 14 makes the next command apply to vertical text only: skipped whole.
    void SaltaComando() {
        const int comando = LeggiCodice(ProssimoCampo());
        int argomenti = 0;
        if (comando == 3 || comando == 4 || comando == 7)
            argomenti = 1;
        else if (comando == 8 || comando == 10)
            argomenti = 2;
        else if (comando == 11)
            argomenti = 5;
        else if (comando == 12)
            argomenti = 3;
        // The skipped command's arguments must be passed over too, or they would be run as
        // commands: in "14,8,3,4" the 8 is read here and the index then moves past 3 and 4.
        Indice += argomenti;
    }

    // Splitting at commas leaves a pair such as "(3,-4)" as "(3" and "-4)", so each half may carry
    // one parenthesis. The numbers are decimal, unlike command codes.
    static int LeggiCoordinata(QString testo, QChar parentesi) {
        testo = testo.trimmed();
        if (parentesi == u'(' && testo.startsWith(parentesi))
            testo.remove(0, 1);
        if (parentesi == u')' && testo.endsWith(parentesi))
            testo.chop(1);
        return LeggiInteroDecimale(testo);
    }

    // One displacement (dx,dy); false for the (0,0) pair, which adds no stroke.
    bool AggiungiSpostamento(std::vector<TrattoFonte>& tratti) {
        // Two statements, because x must be taken from the fields before y and each call advances
        // the index. Moves with the pen up are stored as well, marked by `PennaGiu`.
        const double dx = LeggiCoordinata(ProssimoCampo(), u'(') * Scala;
        const double dy = LeggiCoordinata(ProssimoCampo(), u')') * Scala;
        if (dx == 0 && dy == 0)
            return false;
        tratti.push_back({PennaGiu, std::hypot(dx, dy), CalcolaAngoloDirezione(0, 0, dx, dy)});
        return true;
    }

    // A vector byte "0LD": length digit L, direction digit D in steps of 22.5 degrees.
    void AggiungiVettore(const QString& campo, int codice, std::vector<TrattoFonte>& tratti) {
        // Only the three-character form is a vector; a decimal number that matches no command is
        // refused here.
        if (campo.size() != 3 || !campo.startsWith(u'0'))
            throw ErroreConversione(campo);
        const int lunghezza = codice >> 4;
        const int direzione = codice & 15;
        // The factor stretches the diagonal directions so that their ends fall on a square grid.
        // "024" is length 2, direction 4: 2 units at 90 degrees. "012" is 1.414 units at 45
        // degrees, and "021" is 2 * 1.118 = 2.236 units at 22.5 degrees. The result is then
        // multiplied by the scale.
        double fattore = 1;
        if (direzione % 2 == 1)
            fattore = std::sqrt(5.0) / 2;
        else if (direzione % 4 == 2)
            fattore = std::numbers::sqrt2;
        tratti.push_back({PennaGiu, lunghezza * fattore * Scala, direzione * std::numbers::pi / 8});
    }

    LettoreRighe& Righe;
    InfoFonte& Fonte;
    int PennaGiu = 0;
    double Scala = 1;
    QString Definizione;
    QStringList Campi;
    int Indice = 0; // the next field of Campi
};

} // namespace

LineaTratteggio CreaLineaTratteggio(double gradi, double origineX, double origineY, double dx,
                                    double dy, const std::vector<double>& elementi) {
    LineaTratteggio linea;
    linea.Angolo = NormalizzaAngoloTratteggio(gradi * GradiInRadianti);
    linea.OrigineX = origineX;
    linea.OrigineY = origineY;
    linea.Dx = dx;
    linea.Dy = dy;
    // The total counts only the elements kept, so it always matches the stored list.
    for (const double valore : elementi) {
        if (linea.Elementi.size() >= MassimoElementiTratteggio)
            break;
        linea.Elementi.push_back(ElementoDaValore(valore));
        linea.LunghezzaTotale += linea.Elementi.back().Lunghezza;
    }
    return linea;
}

std::unique_ptr<InfoTipoLinea> CreaTipoLineaContinua() {
    auto tipo = std::make_unique<InfoTipoLinea>();
    tipo->Nome = Traduci("CONTINUA");
    tipo->Descrizione = QString(29, u'_');
    tipo->Elementi = {{Tratto, TrattoSenzaFine, {}}};
    return tipo;
}

bool CaricaFileTipiLinea(const QString& nomeFile, ListaRecord<InfoTipoLinea>& lista) {
    const QString percorso = RisolviPercorso(nomeFile);
    if (!EsisteFile(percorso)) {
        ScriviMessaggio(TraduciFormato("File non trovato: \"%s\"", {nomeFile}));
        AssicuraContinua(lista);
        return false;
    }
    ScriviMessaggio(TraduciFormato("Caricamento file tipolinea: %s ...", {nomeFile}));
    // The size before loading: if a later line fails, the types already added from this file are
    // taken out again and the earlier ones remain.
    const size_t presenti = lista.size();
    try {
        LettoreRighe righe(LeggiContenuto(percorso));
        LeggiTipiLinea(righe, lista);
        AccodaMessaggio(Traduci("Ok"));
        return true;
    } catch (const std::exception& errore) {
        lista.resize(presenti);
        AssicuraContinua(lista);
        AccodaErrore(QString::fromStdString(errore.what()));
        return false;
    }
}

void CaricaFileTratteggi(const QString& nomeFile, ListaRecord<InfoModelloTratteggio>& lista) {
    const QString percorso = RisolviPercorso(nomeFile);
    if (!EsisteFile(percorso)) {
        ScriviMessaggio(TraduciFormato("File non trovato: \"%s\"", {nomeFile}));
        return;
    }
    ScriviMessaggio(TraduciFormato("Caricamento file tratteggio: %s ...", {nomeFile}));
    try {
        LettoreRighe righe(LeggiContenuto(percorso));
        QString intestazione = righe.ProssimaSignificativa();
        while (!righe.Fine())
            intestazione = LeggiModelloTratteggio(intestazione, righe, lista);
        AccodaMessaggio(Traduci("Ok"));
    } catch (const std::exception& errore) {
        // Patterns completed before the bad line stay in the list.
        AccodaErrore(QString::fromStdString(errore.what()));
    }
}

void CaricaFileFonte(const QString& nomeFile) {
    const QString percorso = RisolviPercorso(nomeFile);
    if (!EsisteFile(percorso)) {
        ScriviMessaggio(TraduciFormato("File non trovato: \"%s\"", {nomeFile}));
        return;
    }
    ScriviMessaggio(TraduciFormato("Caricamento fonte: %s ...", {nomeFile}));
    try {
        // Read before the gauge is shown, since the file's size is its range; LettoreFonte later
        // moves it by byte position.
        const QByteArray contenuto = LeggiContenuto(percorso);
        UI().MostraBarraStato(static_cast<int>(contenuto.size()));
        LettoreRighe righe(contenuto);
        auto fonte = std::make_unique<InfoFonte>();
        fonte->Nome = nomeFile;
        LettoreFonte(righe, *fonte).Leggi();
        // Reached only when the whole font was read, so a failure leaves the font list as it was.
        StatoCAD.ListaFonti.push_back(std::move(fonte));
        UI().NascondiBarraStato();
        AccodaMessaggio(QStringLiteral("OK"));
    } catch (const std::exception& errore) {
        // Also runs when the file could not be opened and the gauge was never shown.
        UI().NascondiBarraStato();
        AccodaErrore(Traduci(QString::fromStdString(errore.what())));
    }
}

QString ConvertiNomeValido(const QString& nome) {
    QString valido = TogliSpazi(nome);
    if (valido.isEmpty())
        return QStringLiteral("_");
    // Each refused character is replaced by one underscore, accented letters included: "A/B.1"
    // becomes "A_B_1". Different names can therefore end up equal, and a caller that needs them
    // distinct must check.
    for (QChar& carattere : valido) {
        const char16_t c = carattere.unicode();
        const bool ammesso = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                             (c >= u'0' && c <= u'9') || c == u'$' || c == u'_' || c == u'-';
        if (!ammesso)
            carattere = u'_';
    }
    return valido;
}
