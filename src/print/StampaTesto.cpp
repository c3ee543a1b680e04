#include "print/StampaTesto.h"

#include "foundation/CADGlobali.h"
#include "foundation/LarghezzeColonne.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "print/FormatoRapportoTesto.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>

TStatoRapportoPdf StatoRapportoPdf;

namespace {

QString TitoloOProgramma(const QString& testo) {
    return testo.isEmpty() ? StatoCAD.IntestazioneProgramma : testo;
}

// Pens are given in dots of a 600 dpi printer, so lines look alike on every device.
constexpr double MmPerPunto = 25.4 / 600.0;

// The page as the layout sees it: a cursor whose Y is the baseline of the current line,
// the current font and line height, text and lines placed in millimetres from the
// paper's top-left corner.
class PaginaRapporto {
  public:
    PaginaRapporto(QPagedPaintDevice& dispositivo, QPainter& pittore)
        : Dispositivo(dispositivo), Pittore(pittore), Kx(dispositivo.logicalDpiX() / 25.4),
          Ky(dispositivo.logicalDpiY() / 25.4) {
        const QRectF carta = dispositivo.pageLayout().fullRect(QPageLayout::Millimeter);
        W = carta.width();
        H = carta.height();
    }

    QPagedPaintDevice& Dispositivo;
    QPainter& Pittore;
    const double Kx, Ky;
    double W = 0, H = 0;
    int Pagina = 1;
    double X = 0, Y = 0;
    double MargineSinistro = 0;

    void ImpostaFonte(const QFont& fonte, const QColor& colore) {
        Fonte = fonte;
        ColoreTesto = colore;
        Pittore.setFont(Fonte);
        Metriche = QFontMetricsF(Pittore.font(), &Dispositivo);
        PennaTesto = false;
    }
    const QFont& FonteCorrente() const { return Fonte; }
    const QColor& ColoreFonte() const { return ColoreTesto; }
    // The font's height as the report platform gives it: its size in points, in mm.
    double AltezzaFonte() const { return Fonte.pointSizeF() * 25.4 / 72.0; }

    // Line height: by font (the current font's spacing) or given.
    void AltezzaDaFonte() { RigaDaFonte = true; }
    void ImpostaAltezzaRiga(double altezza) {
        RigaDaFonte = false;
        Altezza = altezza;
    }
    double AltezzaRiga() const { return RigaDaFonte ? Metriche.lineSpacing() / Ky : Altezza; }
    double RigaBasso() const { return Y + Metriche.descent() / Ky; }
    double RigaAlto() const { return RigaBasso() - AltezzaRiga(); }
    double RigaMezzo() const { return RigaBasso() - AltezzaRiga() / 2; }
    void NuovaRiga() {
        Y += AltezzaRiga();
        X = MargineSinistro;
    }

    double Larghezza(const QString& testo) const { return Metriche.horizontalAdvance(testo) / Kx; }
    // The width of a text in another font, as this device lays it out.
    double Larghezza(const QFont& fonte, const QString& testo) const {
        return QFontMetricsF(fonte, &Dispositivo).horizontalAdvance(testo) / Kx;
    }
    double Ascendente() const { return Metriche.ascent() / Ky; }
    double Discendente() const { return Metriche.descent() / Ky; }
    void Testo(double x, double y, const QString& testo) {
        UsaPennaTesto();
        Pittore.drawText(QPointF(x * Kx, y * Ky), testo);
    }
    void TestoSinistra(double x, const QString& testo) { Testo(x, Y, testo); }
    void TestoCentro(double x, const QString& testo) { Testo(x - Larghezza(testo) / 2, Y, testo); }
    void TestoDestra(double x, const QString& testo) { Testo(x - Larghezza(testo), Y, testo); }

    void Penna(const QColor& colore, int punti) {
        QPen penna(colore);
        penna.setWidthF(std::max(1.0, punti * MmPerPunto * Kx));
        penna.setCapStyle(Qt::FlatCap);
        Pittore.setPen(penna);
        PennaTesto = false;
        PennaLinee = penna;
    }
    void Linea(double x1, double y1, double x2, double y2) {
        UsaPennaLinee();
        Pittore.drawLine(QPointF(x1 * Kx, y1 * Ky), QPointF(x2 * Kx, y2 * Ky));
    }
    void LineaNera(int punti, double x1, double y1, double x2, double y2) {
        Penna(Qt::black, punti);
        Linea(x1, y1, x2, y2);
    }
    void PennelloVuoto() { Pittore.setBrush(Qt::NoBrush); }
    void PennelloPieno(const QColor& colore) { Pittore.setBrush(colore); }
    void Rettangolo(double x1, double y1, double x2, double y2, bool arrotondato) {
        UsaPennaLinee();
        const QRectF rettangolo(QPointF(x1 * Kx, y1 * Ky), QPointF(x2 * Kx, y2 * Ky));
        if (arrotondato)
            Pittore.drawRoundedRect(rettangolo, 5 * Kx, 5 * Ky);
        else
            Pittore.drawRect(rettangolo);
    }
    void RettangoloPieno(double x1, double y1, double x2, double y2) {
        Pittore.fillRect(QRectF(QPointF(x1 * Kx, y1 * Ky), QPointF(x2 * Kx, y2 * Ky)),
                         Pittore.brush());
    }
    void Immagine(double x, double y, double larghezza, double altezza, const QImage& immagine) {
        Pittore.drawImage(QRectF(x * Kx, y * Ky, larghezza * Kx, altezza * Ky), immagine);
    }

    bool NuovaPagina() {
        ++Pagina;
        return Dispositivo.newPage();
    }

  private:
    void UsaPennaTesto() {
        if (PennaTesto)
            return;
        Pittore.setPen(ColoreTesto);
        PennaTesto = true;
    }
    void UsaPennaLinee() {
        if (!PennaTesto)
            return;
        Pittore.setPen(PennaLinee);
        PennaTesto = false;
    }

    QFont Fonte;
    QColor ColoreTesto;
    QFontMetricsF Metriche{QFont()};
    bool RigaDaFonte = true;
    double Altezza = 5;
    bool PennaTesto = false;
    QPen PennaLinee;
};

double NumeroOZero(const QString& testo) {
    bool ok = false;
    const double valore = testo.trimmed().toDouble(&ok);
    return ok ? valore : 0;
}

// A line set in columns: two blanks or more in a row between its words. On paper it keeps
// its shape, the whole report laid out smaller when it is too wide; any other line is free
// text, which goes on over the next lines instead.
bool RigaInColonne(const QString& riga) {
    return riga.trimmed().contains(QStringLiteral("  "));
}

// The text broken at its blanks into lines no wider than `larghezza`: each takes as many
// words as fit, a word wider than that stands alone on its line; the blanks that begin the
// text stay on the first line. A word is never cut.
QStringList SpezzaInRighe(const QString& testo, double larghezza,
                          const std::function<double(const QString&)>& misura) {
    if (misura(testo) <= larghezza)
        return {testo};
    QStringList righe;
    qsizetype inizio = 0, fineRiga = -1;
    for (qsizetype i = 0; i < testo.size();) {
        qsizetype a = i;
        while (a < testo.size() && testo[a] == u' ')
            ++a;
        if (a == testo.size())
            break;
        qsizetype b = a;
        while (b < testo.size() && testo[b] != u' ')
            ++b;
        if (fineRiga >= 0 && misura(testo.mid(inizio, b - inizio)) > larghezza) {
            righe.append(testo.mid(inizio, fineRiga - inizio));
            inizio = a;
        }
        fineRiga = b;
        i = b;
    }
    righe.append(testo.mid(inizio, (fineRiga < 0 ? testo.size() : fineRiga) - inizio));
    return righe;
}

// A cell made of one character repeated, "-" or "=": a rule under a column of figures, as
// wide as the file's field it came from. It asks for no width and is printed as wide as its
// column.
bool CellaFiletto(const QString& cella) {
    const QString t = cella.trimmed();
    return !t.isEmpty() && (t[0] == u'-' || t[0] == u'=') && t.count(t[0]) == t.size();
}

// The widest word of a text.
QString ParolaPiuLarga(const QString& testo, const std::function<double(const QString&)>& misura) {
    QString larga;
    double massima = -1;
    for (const QString& parola : testo.split(u' ', Qt::SkipEmptyParts))
        if (const double l = misura(parola); l > massima)
            massima = l, larga = parola;
    return larga;
}

// One run of the report: the header and footer of every page (which tell the body where
// it starts and ends) and the body.
//
// Before the first page is laid out the body is measured whole: every column as wide as its
// widest value (caption, cells, totals) in its font, every line set in columns and every
// word of a free text within the printable width. What does not fit makes the whole body
// smaller, one size for all its fonts; a free text too long for its line goes on over the
// next lines. Nothing is clipped: every value stands whole, with its sign, on the paper.
class ImpaginatoreTesto {
  public:
    ImpaginatoreTesto(PaginaRapporto& pagina, const QStringList& righe,
                      const RapportoAnalizzato& rapporto, const ImpostazioniStampaTesto& imp,
                      const QString& titolo, const QImage& immagine, const QFont& fonte,
                      bool letterale, AttesaRapporto* attesa)
        : P(pagina), Righe(righe), Rapporto(rapporto), Imp(imp), Titolo(titolo), Immagine(immagine),
          FonteOriginale(fonte), FonteBase(fonte), ColoreBase(imp.ColoreBase()),
          Letterale(letterale), Attesa(attesa) {}

    // False when the user stopped it.
    bool Esegui() {
        if (!Misura())
            return false;
        Intestazione();
        Fase("Composizione delle pagine...");
        return Rapporto.NumeroColonne < 1 ? CorpoSemplice() : CorpoTabella();
    }

    // The widest values of every column and the texts that must fit, then the one size of
    // the body, the bands of a table too wide for the page at the smallest size, and the
    // edges of the columns. False when the user stopped it.
    bool Misura() {
        const double stampabile = Stampabile();
        Fase("Impaginazione del rapporto...");
        if (!(Rapporto.NumeroColonne < 1 ? MisuraSemplice(stampabile) : MisuraTabella(stampabile)))
            return false;
        for (int passo = 0; passo < 8 && stampabile > 0; ++passo) {
            const double eccesso = Eccesso(Scala);
            if (eccesso <= 1)
                break;
            Scala *= 0.999 / eccesso;
        }
        // Below the smallest readable size a plain body's lines set in columns go on over the
        // next lines instead, unless one word alone is wider than a line.
        if (Rapporto.NumeroColonne < 1 && Scala < ScalaMinima() && stampabile > 0) {
            Scala = ScalaMinima();
            for (int passo = 0; passo < 8 && ParolaPiu; ++passo) {
                const double eccesso =
                    P.Larghezza(InScala(ParolaPiu->Fonte, Scala), ParolaPiu->Testo) /
                    ParolaPiu->Spazio;
                if (eccesso <= 1)
                    break;
                Scala *= 0.999 / eccesso;
            }
        }
        // Below the smallest readable size a table's rows run over more lines instead, unless
        // one column alone is wider than a line.
        if (Colonne.size() > 1 && Scala < ScalaMinima() && stampabile > 0) {
            Scala = ScalaMinima();
            for (int passo = 0; passo < 8; ++passo) {
                const std::vector<double> n = NecessarieColonne(Scala);
                const double eccesso =
                    *std::max_element(n.begin(), n.end()) / (stampabile - RientroContinuazione);
                if (eccesso <= 1)
                    break;
                Scala *= 0.999 / eccesso;
            }
        }
        FonteBase = InScala(FonteOriginale, Scala);
        if (!Colonne.empty())
            DisponiColonne(stampabile);
        return true;
    }

    // The size the body is painted at, and over how many lines a row of its table runs.
    MisuraRapporto Misurato() const {
        return {PuntiDipinti(FonteBase.pointSizeF()), std::max<int>(1, int(Bande.size()))};
    }

  private:
    struct ColonnaStampata {
        Colonna Dati;
        QFont Fonte;
        QString CellaPiuLarga, DidascaliaPiuLarga;
    };
    // Where the lines of a row after its first, which carry on its columns, begin: this much
    // inside the left margin.
    static constexpr double RientroContinuazione = 5;
    // A text that must fit its room at the report's size: the one of them that asks the most.
    struct Vincolo {
        QFont Fonte;
        QString Testo;
        double Spazio = 0;
        double Quota = 0; // its width over its room, at the fonts' own size
    };

    PaginaRapporto& P;
    const QStringList& Righe;
    const RapportoAnalizzato& Rapporto;
    const ImpostazioniStampaTesto& Imp;
    const QString& Titolo;
    const QImage& Immagine;
    const QFont FonteOriginale;
    QFont FonteBase; // the original at the report's size
    const QColor ColoreBase;
    const bool Letterale; // a text file: no line is markup
    AttesaRapporto* const Attesa;
    double Scala = 1; // the report's size, a fraction of the fonts' own
    std::vector<ColonnaStampata> Colonne;
    // The columns of each line a table's row is printed over, in order: one band when the
    // table fits the width.
    std::vector<std::vector<size_t>> Bande;
    std::optional<Vincolo> Piu;
    // The widest word of a plain body, against a line of continuation.
    std::optional<Vincolo> ParolaPiu;
    std::map<QString, QFontMetricsF> MetricheFonti;
    double CorpoAlto = 0, CorpoBasso = 0;
    bool TabellaAperta = false, DidascalieStampate = false;

    double Stampabile() const { return P.W - Imp.MargSx - Imp.MargDx; }
    // The room a cell keeps on each side, within its column.
    double Rientro() const { return Scala; }

    static QFont InScala(QFont fonte, double scala) {
        fonte.setPointSizeF(fonte.pointSizeF() * scala);
        return fonte;
    }

    void RipristinaFonte() { P.ImpostaFonte(FonteBase, ColoreBase); }

    QFont FonteConStili(const QFont& base, bool grassetto, bool corsivo, bool sottolineato,
                        bool barrato) const {
        QFont fonte = base;
        fonte.setBold(base.bold() || grassetto);
        fonte.setItalic(base.italic() || corsivo);
        fonte.setUnderline(base.underline() || sottolineato);
        fonte.setStrikeOut(base.strikeOut() || barrato);
        return fonte;
    }
    QFont FonteDidascalie(const QFont& base) const {
        QFont fonte = base;
        fonte.setBold(true);
        fonte.setPointSizeF(fonte.pointSizeF() * 1.2);
        return fonte;
    }
    QFont FonteRigaTesto(const QFont& base, const FormatoRigaTesto& formato) const {
        QFont fonte = FonteConStili(base, formato.Grassetto, formato.Corsivo, formato.Sottolineato,
                                    formato.Barrato);
        if (formato.Fattore > 0)
            fonte.setPointSizeF(base.pointSizeF() * formato.Fattore);
        return fonte;
    }
    // A cell as it is printed: a numeric column's number with its decimals, any other cell
    // without the blanks that padded it to a file's field (its column places it).
    static QString TestoCella(const Colonna& colonna, const QStringList& campi) {
        const QString cella = campi.value(colonna.NumeroColonna);
        if (colonna.Posizione() == AllineamentoRapporto::Numerico)
            return CellaNumerica(cella, colonna.Decimali).value_or(QString());
        return cella.trimmed();
    }
    // A line of the plain body as it is printed.
    QString TestoSemplice(const QString& riga) const { return ConvertiTabulazioni(riga); }
    bool Filetto(const QString& riga) const { return !Letterale && RigaFiletto(riga); }

    void Fase(const char* messaggio) const {
        if (Attesa)
            Attesa->Fase(Traduci(messaggio));
    }
    // The poll at each row: false once the user stopped the layout.
    bool Avanti(qsizetype riga) const { return !Attesa || Attesa->Avanza(riga); }

    // The metrics of a font on the device, made once for the measuring of the whole body.
    const QFontMetricsF& Metriche(const QFont& fonte) {
        return MetricheFonti.try_emplace(fonte.key(), fonte, &P.Dispositivo).first->second;
    }
    // Keeps in `piu` the text that asks the most of its room, measured at the fonts' own size.
    void Richiedi(const QFont& fonte, const QString& testo, double spazio,
                  std::optional<Vincolo>& piu) {
        if (testo.isEmpty() || spazio <= 0)
            return;
        const double quota = Metriche(fonte).horizontalAdvance(testo) / P.Kx / spazio;
        if (!piu || quota > piu->Quota)
            piu = Vincolo{fonte, testo, spazio, quota};
    }
    void Richiedi(const QFont& fonte, const QString& testo, double spazio) {
        Richiedi(fonte, testo, spazio, Piu);
    }
    // The widest word of a text.
    QString Parola(const QFont& fonte, const QString& testo) {
        const QFontMetricsF& metriche = Metriche(fonte);
        return ParolaPiuLarga(testo,
                              [&](const QString& t) { return metriche.horizontalAdvance(t); });
    }
    // A free text: its widest word must fit.
    void RichiediParole(const QFont& fonte, const QString& testo, double spazio) {
        Richiedi(fonte, Parola(fonte, testo), spazio);
    }

    // How much more than its room the body asks at the scale: 1 or less when it fits.
    double Eccesso(double scala) const {
        double eccesso = 0;
        if (Piu)
            eccesso = P.Larghezza(InScala(Piu->Fonte, scala), Piu->Testo) / Piu->Spazio;
        if (!Colonne.empty())
            eccesso = std::max(eccesso, NecessarioColonne(scala) / Stampabile());
        return eccesso;
    }
    std::vector<double> NecessarieColonne(double scala) const {
        std::vector<double> necessarie;
        for (const ColonnaStampata& c : Colonne)
            necessarie.push_back(
                std::max(P.Larghezza(InScala(c.Fonte, scala), c.CellaPiuLarga),
                         P.Larghezza(FonteDidascalie(InScala(FonteOriginale, scala)),
                                     c.DidascaliaPiuLarga)) +
                2 * scala);
        return necessarie;
    }
    double NecessarioColonne(double scala) const {
        const std::vector<double> n = NecessarieColonne(scala);
        return std::accumulate(n.begin(), n.end(), 0.0);
    }

    // The device sets a font in whole pixels, the nearest to its size: the size painted.
    double PuntiDipinti(double punti) const {
        const double pixel = 72.0 / P.Dispositivo.logicalDpiY();
        return std::round(punti / pixel) * pixel;
    }
    // The smallest scale of the fonts a report is printed at: the smallest readable size, up
    // to whole pixels of the device so that it is painted no smaller, or the size chosen when
    // it is smaller.
    double ScalaMinima() const {
        const double pixel = 72.0 / P.Dispositivo.logicalDpiY();
        const double minimo = std::ceil(CarattereMinimoRapporto / pixel - 1e-9) * pixel;
        return std::min(1.0, minimo / FonteOriginale.pointSizeF());
    }

    bool MisuraSemplice(double stampabile) {
        if (!Titolo.isEmpty()) {
            QFont grassetto = FonteOriginale;
            grassetto.setBold(true);
            RichiediParole(grassetto, Titolo, stampabile);
        }
        for (qsizetype i = 0; i < Righe.size(); ++i) {
            const QString& riga = Righe[i];
            if (!Avanti(i))
                return false;
            if (Filetto(riga))
                continue;
            const QString testo = TestoSemplice(riga);
            if (RigaInColonne(testo))
                Richiedi(FonteOriginale, testo, stampabile);
            else
                RichiediParole(FonteOriginale, testo, stampabile);
            Richiedi(FonteOriginale, Parola(FonteOriginale, testo),
                     stampabile - RientroContinuazione, ParolaPiu);
        }
        return true;
    }

    bool MisuraTabella(double stampabile) {
        const QFontMetricsF& metricheDidascalie = Metriche(FonteDidascalie(FonteOriginale));
        std::vector<double> larghe;
        std::vector<const QFontMetricsF*> metriche;
        for (const Colonna& colonna : Rapporto.Colonne) {
            if (colonna.Nascosta)
                continue;
            ColonnaStampata c{colonna,
                              FonteConStili(FonteOriginale, colonna.Grassetto, colonna.Corsivo,
                                            colonna.Sottolineato, colonna.Barrato),
                              {},
                              {}};
            double larga = -1;
            for (const QString& pezzo : colonna.RigheIntestazione())
                if (const double l = metricheDidascalie.horizontalAdvance(pezzo); l > larga)
                    larga = l, c.DidascaliaPiuLarga = pezzo;
            larghe.push_back(-1);
            metriche.push_back(&Metriche(c.Fonte));
            Colonne.push_back(std::move(c));
        }
        for (qsizetype i = Rapporto.PrimaRigaCorpo; i < Righe.size(); ++i) {
            const QString& riga = Righe[i];
            if (!Avanti(i))
                return false;
            if (RigaDati(riga)) {
                const QStringList campi = CampiRapporto(riga);
                for (size_t c = 0; c < Colonne.size(); ++c) {
                    const QString cella = TestoCella(Colonne[c].Dati, campi);
                    if (CellaFiletto(cella))
                        continue;
                    if (const double l = metriche[c]->horizontalAdvance(cella); l > larghe[c])
                        larghe[c] = l, Colonne[c].CellaPiuLarga = cella;
                }
            } else if (!RigaFiletto(riga)) {
                QString errore;
                const FormatoRigaTesto formato = *LeggiRigaTesto(riga, errore);
                RichiediParole(FonteRigaTesto(FonteOriginale, formato), formato.Testo,
                               stampabile - 2);
            }
        }
        return true;
    }

    // The columns in bands, as many on a line as fit in their order, then each band's columns
    // sharing its line by their relative widths, each as wide as its widest value at least.
    void DisponiColonne(double stampabile) {
        const std::vector<double> necessarie = NecessarieColonne(Scala);
        Bande.assign(1, {});
        double occupato = 0;
        for (size_t c = 0; c < Colonne.size(); ++c) {
            const double spazio = stampabile - (Bande.size() > 1 ? RientroContinuazione : 0);
            if (!Bande.back().empty() && occupato + necessarie[c] > spazio) {
                Bande.emplace_back();
                occupato = 0;
            }
            Bande.back().push_back(c);
            occupato += necessarie[c];
        }
        for (size_t b = 0; b < Bande.size(); ++b) {
            const double spazio = stampabile - (b > 0 ? RientroContinuazione : 0);
            double somma = 0;
            if (Bande.size() == 1) {
                for (const Colonna& colonna : Rapporto.Colonne)
                    if (colonna.Stampata)
                        somma += colonna.Larghezza;
            } else {
                for (size_t c : Bande[b])
                    if (Colonne[c].Dati.Stampata)
                        somma += Colonne[c].Dati.Larghezza;
            }
            if (std::abs(somma) <= 1e-7)
                somma = 100;
            std::vector<double> quote, necessarieBanda;
            for (size_t c : Bande[b]) {
                quote.push_back(std::max(0.0, Colonne[c].Dati.Larghezza * spazio / somma));
                necessarieBanda.push_back(necessarie[c]);
            }
            const std::vector<double> larghezze = LarghezzeColonne(quote, necessarieBanda, spazio);
            double x = Imp.MargSx + (b > 0 ? RientroContinuazione : 0);
            for (size_t k = 0; k < Bande[b].size(); ++k) {
                ColonnaStampata& colonna = Colonne[Bande[b][k]];
                colonna.Fonte = InScala(colonna.Fonte, Scala);
                colonna.Dati.Sinistra = x;
                x += larghezze[k];
                colonna.Dati.Destra = x;
            }
        }
    }

    // The right edge of the table: that of its widest band.
    double DestraTabella() const {
        double destra = Imp.MargSx;
        for (const ColonnaStampata& c : Colonne)
            destra = std::max(destra, c.Dati.Destra);
        return destra;
    }

    // A font whose texts all fit the room: the same one, or one smaller.
    QFont FonteCheSta(QFont fonte, const QStringList& testi, double spazio) const {
        for (int passo = 0; passo < 4 && spazio > 0; ++passo) {
            double larga = 0;
            for (const QString& testo : testi)
                larga = std::max(larga, P.Larghezza(fonte, testo));
            if (larga <= spazio)
                break;
            fonte.setPointSizeF(fonte.pointSizeF() * 0.999 * spazio / larga);
        }
        return fonte;
    }

    void NuovaPagina() {
        P.NuovaPagina();
        Intestazione();
    }

    // Header and footer of the page being started; sets CorpoAlto and CorpoBasso.
    void Intestazione() {
        const double W = P.W, H = P.H;
        const double sup = Imp.MargSup, inf = Imp.MargInf, sx = Imp.MargSx, dx = Imp.MargDx;
        P.AltezzaDaFonte();
        CorpoAlto = sup;
        if (Imp.StampaIntestazione && (P.Pagina == 1 || Imp.PrimaOTutte == 1)) {
            const bool cornice = Imp.Cornice != 0;
            double h = 0, w = 0;
            const bool conImmagine = Imp.InserireBmp && !Imp.NomeFileBmp.trimmed().isEmpty();
            if (conImmagine) {
                h = NumeroOZero(Imp.AltezzaBmp);
                w = NumeroOZero(Imp.LarghezzaBmp);
                double alto = sup + (cornice ? 5 : 0);
                double sinistra = Imp.PosizioneBmp == 1   ? sx + (cornice ? 5 : 0)
                                  : Imp.PosizioneBmp == 2 ? W - w - dx - (cornice ? 5 : 0)
                                                          : (W - w) / 2;
                P.Immagine(sinistra, alto, w, h, Immagine);
            }
            double L = sx, A = W - sx - dx, T = sup;
            if (conImmagine) {
                if (Imp.PosizioneBmp == 0)
                    T = sup + h;
                else if (Imp.PosizioneBmp == 1)
                    L = sx + w, A = W - sx - dx - w;
                else
                    A = W - sx - dx - w;
            }
            if (cornice)
                L += 5, A -= 10, T += 5;
            QStringList righe;
            for (const QString& riga : Imp.RigheIntestazione)
                righe.append(riga.trimmed());
            const FonteRapporto& fonte = Imp.FonteIntestazione;
            P.ImpostaFonte(FonteCheSta(fonte.Fonte(), righe, A - 4), fonte.ColoreQt());
            P.X = L;
            P.Y = T;
            for (const QString& testo : righe) {
                P.NuovaRiga();
                if (Imp.AllineamentoInt == 1)
                    P.TestoCentro(L + A / 2, testo);
                else if (Imp.AllineamentoInt == 2)
                    P.TestoDestra(L + A - 2, testo);
                else
                    P.TestoSinistra(L + 2, testo);
            }
            if (Imp.InserireDataOra) {
                const QString data = FormattaDataOra(Imp.FormatoDataOra.trimmed(), OraStampa());
                QFont fonteData = P.FonteCorrente();
                fonteData.setPointSize(std::clamp(Imp.DimDataOra, 1, 99));
                P.ImpostaFonte(FonteCheSta(fonteData, {data}, W - sx - dx - (cornice ? 10 : 0)),
                               P.ColoreFonte());
                // The line stands below the top of its block, not across it.
                const double cima = sup + h + (cornice ? 5 : 0);
                P.Y = std::max(cima + P.Ascendente(), P.Y + (cornice ? 5 : 0));
                P.X = 0;
                if (Imp.PosizioneDataOra == 0)
                    P.TestoSinistra(sx + (cornice ? 5 : 0), data);
                else if (Imp.PosizioneDataOra == 1)
                    P.TestoCentro(W / 2, data);
                else
                    P.TestoDestra(W - dx - (cornice ? 5 : 0), data);
            }
            const double F = std::max(sup + h + 5, P.Y + 2);
            if (cornice) {
                P.Penna(Qt::black, 2);
                P.PennelloVuoto();
                P.Rettangolo(sx, sup, W - dx, F, Imp.CorniceArrotondata);
                if (Imp.Cornice == 2)
                    P.Rettangolo(sx + 1, sup + 1, W - dx - 1, F - 1, Imp.CorniceArrotondata);
                if (Imp.OmbraCornice) {
                    P.PennelloPieno(Qt::black);
                    P.RettangoloPieno(W - dx, sup + 1, W - dx + 1, F + 1);
                    P.RettangoloPieno(sx + 1, F, W - dx + 1, F + 1);
                    P.PennelloVuoto();
                }
            }
            CorpoAlto = F + (cornice ? 10 : 5);
        }
        CorpoBasso = H - inf;
        if (Imp.StampaPieDiPagina && (P.Pagina != 1 || Imp.TutteONoPrima == 0)) {
            const QString numero = Imp.InserirePagina
                                       ? FormattaNumeroPagina(Imp.FormatoPagina.trimmed(),
                                                              Imp.InizioPagina + P.Pagina - 1)
                                       : QString();
            const QString testo = Imp.TestoPieDiPagina.trimmed();
            const FonteRapporto& fonte = Imp.FontePieDiPagina;
            P.ImpostaFonte(FonteCheSta(fonte.Fonte(), {numero, testo}, W - sx - dx),
                           fonte.ColoreQt());
            P.AltezzaDaFonte();
            P.X = sx;
            // The lowest line sits on the bottom margin, its descenders above it.
            P.Y = H - inf - P.Discendente();
            if (Imp.InserirePagina)
                StampaInPosizione(Imp.PosizionePagina, numero);
            if (Imp.AllineamentoPie == Imp.PosizionePagina)
                P.Y = P.RigaAlto();
            StampaInPosizione(Imp.AllineamentoPie, testo);
            // A thin black pen: the last one set may belong to the header's frame.
            P.Penna(Qt::black, 2);
            if (Imp.Separatore >= 1)
                P.Linea(sx, P.RigaAlto() - 1, W - dx, P.RigaAlto() - 1);
            if (Imp.Separatore >= 2)
                P.Linea(sx, P.RigaAlto() - 2, W - dx, P.RigaAlto() - 2);
            CorpoBasso = P.RigaAlto() - (Imp.Separatore == 0 ? 5 : 7);
        }
    }

    void StampaInPosizione(int posizione, const QString& testo) {
        if (posizione == 1)
            P.TestoCentro(P.W / 2, testo);
        else if (posizione == 2)
            P.TestoDestra(P.W - Imp.MargDx, testo);
        else
            P.TestoSinistra(Imp.MargSx, testo);
    }

    // The lines a free text takes in the current font, within `larghezza`.
    QStringList Spezza(const QString& testo, double larghezza) const {
        return SpezzaInRighe(testo, larghezza, [this](const QString& t) { return P.Larghezza(t); });
    }

    bool CorpoSemplice() {
        const double sx = Imp.MargSx, destra = P.W - Imp.MargDx, stampabile = destra - sx;
        const auto nuovaPagina = [&] {
            NuovaPagina();
            RipristinaFonte();
            P.AltezzaDaFonte();
            P.MargineSinistro = sx;
            P.X = 0;
            P.Y = CorpoAlto;
        };
        RipristinaFonte();
        P.AltezzaDaFonte();
        P.MargineSinistro = sx;
        P.X = sx;
        P.Y = CorpoAlto;
        if (!Titolo.isEmpty()) {
            QFont grassetto = FonteBase;
            grassetto.setBold(true);
            P.ImpostaFonte(grassetto, ColoreBase);
            for (const QString& pezzo : Spezza(Titolo, stampabile)) {
                P.NuovaRiga();
                P.TestoSinistra(P.X, pezzo);
            }
            P.NuovaRiga();
            RipristinaFonte();
            P.Penna(ColoreBase, 4);
            P.Linea(sx, P.RigaMezzo(), destra, P.RigaMezzo());
        }
        for (qsizetype i = 0; i < Righe.size(); ++i) {
            if (!Avanti(i))
                return false;
            QStringList pezzi{QString()};
            // A line set in columns too wide for the page at the smallest size goes on over the
            // next lines, set in from the margin, its words whole.
            double rientro = 0;
            if (!Filetto(Righe[i])) {
                const QString testo = TestoSemplice(Righe[i]);
                if (!RigaInColonne(testo))
                    pezzi = Spezza(testo, stampabile);
                else if (P.Larghezza(testo) <= stampabile)
                    pezzi = {testo};
                else {
                    pezzi = Spezza(testo, stampabile - RientroContinuazione);
                    rientro = RientroContinuazione;
                }
            }
            for (qsizetype k = 0; k < pezzi.size(); ++k) {
                P.NuovaRiga();
                if (Filetto(Righe[i]))
                    P.LineaNera(4, sx, P.RigaMezzo(), destra, P.RigaMezzo());
                else
                    P.TestoSinistra(P.X + (k > 0 ? rientro : 0), pezzi[k]);
                if (P.Y >= CorpoBasso && (k + 1 < pezzi.size() || i + 1 < Righe.size()))
                    nuovaPagina();
            }
        }
        return true;
    }

    double AltezzaTabella() const {
        const double distanza = Imp.DistanzaRighe();
        return distanza >= 0 ? distanza : 1.3 * FonteBase.pointSizeF() * 25.4 / 72.0;
    }

    // The table goes on on a new page: captions again before its next row.
    void NuovaPaginaTabella() {
        DidascalieStampate = false;
        TabellaAperta = false;
        NuovaPagina();
        P.X = 0;
        P.Y = CorpoAlto;
        RipristinaFonte();
        P.ImpostaAltezzaRiga(AltezzaTabella());
        P.NuovaRiga();
        P.PennelloVuoto();
    }

    bool CorpoTabella() {
        const double W = P.W, sx = Imp.MargSx, dx = Imp.MargDx;
        RipristinaFonte();
        P.ImpostaAltezzaRiga(AltezzaTabella());
        const double R = DestraTabella();
        P.PennelloVuoto();
        P.X = 0;
        P.Y = CorpoAlto;
        P.NuovaRiga();
        TabellaAperta = DidascalieStampate = false;
        for (qsizetype i = Rapporto.PrimaRigaCorpo; i < Righe.size(); ++i) {
            const QString& riga = Righe[i];
            if (!Avanti(i))
                return false;
            if (RigaDati(riga)) {
                // A row runs over its bands on one page.
                if (DidascalieStampate && Bande.size() > 1 &&
                    P.Y + double(Bande.size() - 1) * P.AltezzaRiga() >= CorpoBasso)
                    NuovaPaginaTabella();
                if (!DidascalieStampate) {
                    Intestazioni();
                    DidascalieStampate = true;
                    TabellaAperta = true;
                }
                RigaTabella(CampiRapporto(riga), R);
                P.NuovaRiga();
                TabellaAperta = true;
            } else {
                if (Imp.LineeEsterne && TabellaAperta)
                    P.LineaNera(5, sx, P.RigaAlto(), R, P.RigaAlto());
                TabellaAperta = false;
                if (RigaFiletto(riga))
                    P.LineaNera(5, sx, P.RigaMezzo(), W - dx, P.RigaMezzo());
                else
                    RigaDiTesto(i);
                P.NuovaRiga();
            }
            if (P.Y >= CorpoBasso && i + 1 < Righe.size())
                NuovaPaginaTabella();
        }
        if (Imp.LineeEsterne && TabellaAperta)
            P.LineaNera(5, sx, P.RigaAlto(), R, P.RigaAlto());
        return true;
    }

    // The vertical offset of a cell in its row, from the line height and the font height.
    double Scostamento() const {
        const double v = (P.AltezzaRiga() - P.AltezzaFonte()) / 2;
        return v >= 0 ? v * 0.1 : std::abs(v) + 0.2;
    }

    void Intestazioni() {
        RipristinaFonte();
        P.ImpostaAltezzaRiga(AltezzaTabella());
        P.PennelloVuoto();
        P.ImpostaFonte(FonteDidascalie(FonteBase), ColoreBase);
        const double blocco = P.RigaAlto();
        for (const std::vector<size_t>& banda : Bande) {
            int righe = 0;
            for (size_t c : banda)
                righe = std::max(righe, int(Colonne[c].Dati.RigheIntestazione().size()));
            for (int j = 0; j < righe; ++j) {
                const double y = P.Y + Scostamento();
                for (size_t c : banda) {
                    const Colonna& colonna = Colonne[c].Dati;
                    const QString pezzo = colonna.RigheIntestazione().value(j);
                    P.Testo((colonna.Sinistra + colonna.Destra) / 2 - P.Larghezza(pezzo) / 2, y,
                            pezzo);
                    if (Imp.GrigliaVerticale && c != banda.front())
                        P.LineaNera(2, colonna.Sinistra, P.RigaAlto(), colonna.Sinistra,
                                    P.RigaBasso() + 1);
                }
                P.NuovaRiga();
            }
        }
        if (Imp.LineeEsterne) {
            const double sx = Imp.MargSx, destra = P.W - Imp.MargDx, alto = P.RigaAlto();
            P.Penna(Qt::black, 5);
            P.Linea(sx, blocco, destra, blocco);
            P.Linea(destra, blocco, destra, alto);
            P.Linea(destra, alto, sx, alto);
            P.Linea(sx, alto, sx, blocco);
        }
    }

    // A data row, over as many lines as the table has bands.
    void RigaTabella(const QStringList& campi, double R) {
        const double sx = Imp.MargSx;
        for (size_t b = 0; b < Bande.size(); ++b) {
            if (b > 0)
                P.NuovaRiga();
            for (size_t c : Bande[b]) {
                const Colonna& colonna = Colonne[c].Dati;
                P.ImpostaFonte(Colonne[c].Fonte, ColoreBase);
                QString cella = TestoCella(colonna, campi);
                if (CellaFiletto(cella)) {
                    const double spazio = colonna.Destra - colonna.Sinistra - 2 * Rientro();
                    cella = QString(std::max(0, int(spazio / P.Larghezza(cella.left(1)))),
                                    cella.trimmed()[0]);
                }
                const AllineamentoRapporto posizione = colonna.Posizione();
                const double t = P.Larghezza(cella);
                double x = colonna.Sinistra + Rientro();
                if (posizione == AllineamentoRapporto::Centro)
                    x = (colonna.Sinistra + colonna.Destra) / 2 - t / 2;
                else if (posizione != AllineamentoRapporto::Sinistra)
                    x = colonna.Destra - t - Rientro();
                P.Testo(x, P.Y + Scostamento(), cella);
                if (Imp.GrigliaVerticale && c != Bande[b].front())
                    P.LineaNera(2, colonna.Sinistra, P.RigaAlto(), colonna.Sinistra, P.RigaBasso());
            }
            if (b == 0 && Imp.GrigliaOrizzontale && TabellaAperta)
                P.LineaNera(2, sx, P.RigaAlto(), R, P.RigaAlto());
            if (Imp.LineeEsterne) {
                P.Penna(Qt::black, 5);
                if (b == 0 && !TabellaAperta)
                    P.Linea(sx, P.RigaAlto(), R, P.RigaAlto());
                P.Linea(sx, P.RigaAlto(), sx, P.RigaBasso());
                P.Linea(R, P.RigaAlto(), R, P.RigaBasso());
            }
        }
    }

    // A text line between the margins, 1 mm inside them; too long, it goes on over the next
    // lines, each placed as the line is.
    void RigaDiTesto(qsizetype i) {
        const double distanza = Imp.DistanzaRighe();
        QString errore;
        const FormatoRigaTesto formato = *LeggiRigaTesto(Righe[i], errore);
        const double f0 = FonteBase.pointSizeF() * 25.4 / 72.0;
        const QFont fonte = FonteRigaTesto(FonteBase, formato);
        const auto altezza = [&](double fattore) {
            return distanza >= 0 ? distanza * fattore : fattore * 1.2 * f0;
        };
        const double sinistra = Imp.MargSx + 1, destra = P.W - Imp.MargDx - 1;
        P.ImpostaFonte(fonte, ColoreBase);
        const QStringList pezzi = Spezza(formato.Testo, destra - sinistra);
        for (qsizetype k = 0; k < pezzi.size(); ++k) {
            if (k > 0) {
                P.ImpostaAltezzaRiga(altezza(formato.Fattore));
                P.NuovaRiga();
                if (P.Y >= CorpoBasso)
                    NuovaPaginaTabella();
                P.ImpostaFonte(fonte, ColoreBase);
            }
            const double t = P.Larghezza(pezzi[k]);
            double x = sinistra;
            if (formato.Allineamento == AllineamentoRapporto::Centro)
                x = (sinistra + destra) / 2 - t / 2;
            else if (formato.Allineamento == AllineamentoRapporto::Destra)
                x = destra - t;
            P.Testo(x, P.Y - 1, pezzi[k]);
        }
        double prossimo = 1;
        if (i + 1 < Righe.size() && !RigaDati(Righe[i + 1]))
            prossimo = LeggiRigaTesto(Righe[i + 1], errore).value_or(FormatoRigaTesto{}).Fattore;
        P.ImpostaAltezzaRiga(altezza(prossimo));
    }
};

} // namespace

namespace {

void ApriDialogoPdf(const QStringList& righe, const QString& titolo, const QString& filePdf,
                    const QString& origine, bool senzaStampante) {
    StatoRapportoPdf.ModoPdf = true;
    StatoRapportoPdf.Titolo = TitoloOProgramma(titolo);
    StatoRapportoPdf.Origine = TitoloOProgramma(origine);
    StatoRapportoPdf.FilePdf = filePdf.isEmpty() ? QStringLiteral("Data.PDF") : filePdf;
    RichiestaStampaTesto richiesta;
    richiesta.Righe = PreparaRigheRapporto(righe);
    richiesta.Pdf = true;
    richiesta.Titolo = StatoRapportoPdf.Titolo;
    richiesta.FilePdf = StatoRapportoPdf.FilePdf;
    richiesta.SenzaStampante = senzaStampante;
    UI().MostraStampaTesto(richiesta);
}

} // namespace

void StampaRapportoTesto(const QStringList& righe, const QString& nomePdf) {
    if (!UI().StampanteDisponibile()) {
        ApriDialogoPdf(righe, QString(), nomePdf, QStringLiteral("Stampa"), true);
        return;
    }
    StatoRapportoPdf.ModoPdf = false;
    RichiestaStampaTesto richiesta;
    richiesta.Righe = PreparaRigheRapporto(righe);
    UI().MostraStampaTesto(richiesta);
}

void CreaPdfRapportoTesto(const QStringList& righe, const QString& titolo, const QString& filePdf,
                          const QString& origine) {
    ApriDialogoPdf(righe, titolo, filePdf, origine, false);
}

QString FileImpostazioniStampa() {
    return StatoCAD.CartellaProgramma + QStringLiteral("STAMPA.INI");
}

namespace {

bool Impagina(QPagedPaintDevice& dispositivo, const QStringList& righe,
              const RapportoAnalizzato& rapporto, const ImpostazioniStampaTesto& impostazioni,
              const QString& titolo, const QImage& immagine, const QFont& fonte, bool letterale,
              QString& errore, int* pagine, AttesaRapporto* attesa) {
    QPainter pittore;
    if (!pittore.begin(&dispositivo)) {
        errore = Traduci("La stampante non e' disponibile");
        return false;
    }
    PaginaRapporto pagina(dispositivo, pittore);
    const bool finito = ImpaginatoreTesto(pagina, righe, rapporto, impostazioni, titolo, immagine,
                                          fonte, letterale, attesa)
                            .Esegui();
    pittore.end();
    if (pagine)
        *pagine = pagina.Pagina;
    if (!finito)
        errore = Traduci("Operazione interrotta!");
    return finito;
}

} // namespace

bool StampaRapportoSuDispositivo(QPagedPaintDevice& dispositivo, const QStringList& righe,
                                 const ImpostazioniStampaTesto& impostazioni, const QString& titolo,
                                 QString& errore, int* pagine, AttesaRapporto* attesa) {
    const std::optional<RapportoAnalizzato> rapporto = AnalizzaRapporto(righe, errore);
    if (!rapporto)
        return false;
    QImage immagine;
    if (impostazioni.StampaIntestazione && impostazioni.InserireBmp &&
        !impostazioni.NomeFileBmp.trimmed().isEmpty()) {
        const QString file = impostazioni.NomeFileBmp.trimmed();
        if (!immagine.load(file)) {
            errore = TraduciFormato(QStringLiteral("Impossibile caricare il file %s"), {file});
            return false;
        }
    }
    return Impagina(dispositivo, righe, *rapporto, impostazioni, titolo, immagine,
                    impostazioni.FonteBase(), false, errore, pagine, attesa);
}

bool StampaTestoSuDispositivo(QPagedPaintDevice& dispositivo, const QStringList& righe,
                              const QFont& fonte, const QMarginsF& margini, QString& errore,
                              int* pagine) {
    ImpostazioniStampaTesto impostazioni;
    impostazioni.StampaIntestazione = impostazioni.StampaPieDiPagina = false;
    impostazioni.MargSx = int(std::lround(margini.left()));
    impostazioni.MargSup = int(std::lround(margini.top()));
    impostazioni.MargDx = int(std::lround(margini.right()));
    impostazioni.MargInf = int(std::lround(margini.bottom()));
    impostazioni.ColoreFonte = TestoDaColore(Qt::black);
    return Impagina(dispositivo, righe, RapportoAnalizzato{}, impostazioni, QString(), QImage(),
                    fonte, true, errore, pagine, nullptr);
}

std::optional<MisuraRapporto> MisuraRapportoSuPagina(const QStringList& righe,
                                                     const ImpostazioniStampaTesto& impostazioni,
                                                     const QPageLayout& pagina, QString& errore,
                                                     AttesaRapporto* attesa) {
    const std::optional<RapportoAnalizzato> rapporto = AnalizzaRapporto(righe, errore);
    if (!rapporto)
        return std::nullopt;
    // A page of that size for the fonts' metrics; nothing is painted on it.
    QBuffer nulla;
    nulla.open(QIODevice::WriteOnly);
    QPdfWriter foglio(&nulla);
    foglio.setResolution(600);
    QPageLayout senzaMargini = pagina;
    senzaMargini.setMargins(QMarginsF());
    foglio.setPageLayout(senzaMargini);
    QPainter pittore;
    if (!pittore.begin(&foglio)) {
        errore = Traduci("La stampante non e' disponibile");
        return std::nullopt;
    }
    PaginaRapporto foglioRapporto(foglio, pittore);
    ImpaginatoreTesto impaginatore(foglioRapporto, righe, *rapporto, impostazioni, QString(),
                                   QImage(), impostazioni.FonteBase(), false, attesa);
    const bool misurato = impaginatore.Misura();
    pittore.end();
    if (!misurato) {
        errore = Traduci("Operazione interrotta!");
        return std::nullopt;
    }
    return impaginatore.Misurato();
}

AttesaRapporto::AttesaRapporto(qsizetype righe) : Righe(righe) {}

void AttesaRapporto::Fase(const QString& messaggio) {
    if (Righe <= RigheAttesaRapporto)
        return;
    // The gauge moves a hundred times a pass: each move repaints the window.
    if (!Finestra)
        Finestra.emplace(messaggio, int(Righe), int(Righe / 100));
    else
        Finestra->Fase(messaggio, int(Righe));
}

bool AttesaRapporto::Avanza(qsizetype riga) {
    if (Fermata || !Finestra)
        return !Fermata;
    Finestra->Avanza(int(riga));
    Fermata = InterruzioneConfermata();
    return !Fermata;
}

QString MessaggioErroreStampa(const QString& motivo) {
    return Traduci("Errore durante la stampa") + QStringLiteral("\n(") + motivo + u')';
}
