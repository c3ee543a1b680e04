#include "print/StampaTesto.h"

#include "foundation/CADGlobali.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "print/FormatoRapportoTesto.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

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
    void Testo(double x, double y, const QString& testo) {
        UsaPennaTesto();
        Pittore.drawText(QPointF(x * Kx, y * Ky), testo);
    }
    void TestoSinistra(double x, const QString& testo) { Testo(x, Y, testo); }
    void TestoCentro(double x, const QString& testo) { Testo(x - Larghezza(testo) / 2, Y, testo); }
    void TestoDestra(double x, const QString& testo) { Testo(x - Larghezza(testo), Y, testo); }
    // Text kept between the two edges: clipped only when it reaches past them, which
    // draws the same and keeps the PDF small.
    void TestoRitagliato(double sinistra, double destra, double x, double y, const QString& testo,
                         double larghezza) {
        if (x >= sinistra && x + larghezza <= destra) {
            Testo(x, y, testo);
            return;
        }
        if (destra <= sinistra)
            return;
        Pittore.save();
        Pittore.setClipRect(QRectF(sinistra * Kx, 0, (destra - sinistra) * Kx, H * Ky));
        Testo(x, y, testo);
        Pittore.restore();
    }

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

// One run of the report: the header and footer of every page (which tell the body where
// it starts and ends) and the body.
class ImpaginatoreTesto {
  public:
    ImpaginatoreTesto(PaginaRapporto& pagina, const QStringList& righe,
                      const RapportoAnalizzato& rapporto, const ImpostazioniStampaTesto& imp,
                      const QString& titolo, const QImage& immagine)
        : P(pagina), Righe(righe), Rapporto(rapporto), Imp(imp), Titolo(titolo), Immagine(immagine),
          FonteBase(imp.FonteBase()), ColoreBase(imp.ColoreBase()) {}

    bool Esegui() {
        Intestazione();
        if (Rapporto.NumeroColonne < 1)
            CorpoSemplice();
        else
            CorpoTabella();
        return true;
    }

  private:
    PaginaRapporto& P;
    const QStringList& Righe;
    const RapportoAnalizzato& Rapporto;
    const ImpostazioniStampaTesto& Imp;
    const QString& Titolo;
    const QImage& Immagine;
    const QFont FonteBase;
    const QColor ColoreBase;
    double CorpoAlto = 0, CorpoBasso = 0;

    void RipristinaFonte() { P.ImpostaFonte(FonteBase, ColoreBase); }

    QFont FonteConStili(bool grassetto, bool corsivo, bool sottolineato, bool barrato) const {
        QFont fonte = FonteBase;
        fonte.setBold(FonteBase.bold() || grassetto);
        fonte.setItalic(FonteBase.italic() || corsivo);
        fonte.setUnderline(FonteBase.underline() || sottolineato);
        fonte.setStrikeOut(FonteBase.strikeOut() || barrato);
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
            const FonteRapporto& fonte = Imp.FonteIntestazione;
            P.ImpostaFonte(fonte.Fonte(), fonte.ColoreQt());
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
            P.X = L;
            P.Y = T;
            for (const QString& riga : Imp.RigheIntestazione) {
                P.NuovaRiga();
                const QString testo = riga.trimmed();
                if (Imp.AllineamentoInt == 1)
                    P.TestoCentro(L + A / 2, testo);
                else if (Imp.AllineamentoInt == 2)
                    P.TestoDestra(L + A - 2, testo);
                else
                    P.TestoSinistra(L + 2, testo);
            }
            if (Imp.InserireDataOra) {
                const QString data = FormattaDataOra(Imp.FormatoDataOra.trimmed(), OraStampa());
                P.Y = std::max(sup + h, P.Y) + (cornice ? 5 : 0);
                P.X = 0;
                QFont fonteData = P.FonteCorrente();
                fonteData.setPointSize(std::clamp(Imp.DimDataOra, 1, 99));
                P.ImpostaFonte(fonteData, P.ColoreFonte());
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
            const FonteRapporto& fonte = Imp.FontePieDiPagina;
            P.ImpostaFonte(fonte.Fonte(), fonte.ColoreQt());
            P.AltezzaDaFonte();
            P.X = sx;
            P.Y = H - inf;
            if (Imp.InserirePagina) {
                const QString numero = FormattaNumeroPagina(Imp.FormatoPagina.trimmed(),
                                                            Imp.InizioPagina + P.Pagina - 1);
                StampaInPosizione(Imp.PosizionePagina, numero);
            }
            if (Imp.AllineamentoPie == Imp.PosizionePagina)
                P.Y = P.RigaAlto();
            StampaInPosizione(Imp.AllineamentoPie, Imp.TestoPieDiPagina.trimmed());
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

    void CorpoSemplice() {
        const double sx = Imp.MargSx, destra = P.W - Imp.MargDx;
        RipristinaFonte();
        P.AltezzaDaFonte();
        P.MargineSinistro = sx;
        P.X = sx;
        P.Y = CorpoAlto;
        if (!Titolo.isEmpty()) {
            QFont grassetto = FonteBase;
            grassetto.setBold(true);
            P.ImpostaFonte(grassetto, ColoreBase);
            P.NuovaRiga();
            P.TestoSinistra(P.X, Titolo);
            P.NuovaRiga();
            RipristinaFonte();
            P.Penna(ColoreBase, 4);
            P.Linea(sx, P.RigaMezzo(), destra, P.RigaMezzo());
        }
        for (qsizetype i = 0; i < Righe.size(); ++i) {
            P.NuovaRiga();
            if (RigaFiletto(Righe[i]))
                P.LineaNera(4, sx, P.RigaMezzo(), destra, P.RigaMezzo());
            else
                P.TestoSinistra(P.X, ConvertiTabulazioni(Righe[i]));
            if (P.Y >= CorpoBasso && i + 1 < Righe.size()) {
                NuovaPagina();
                RipristinaFonte();
                P.AltezzaDaFonte();
                P.MargineSinistro = sx;
                P.X = 0;
                P.Y = CorpoAlto;
            }
        }
    }

    struct ColonnaStampata {
        Colonna Dati;
        QFont Fonte;
    };

    void CorpoTabella() {
        const double W = P.W, sx = Imp.MargSx, dx = Imp.MargDx;
        const double distanza = Imp.DistanzaRighe();
        const auto altezzaTabella = [&] {
            return distanza >= 0 ? distanza : 1.3 * FonteBase.pointSizeF() * 25.4 / 72.0;
        };
        RipristinaFonte();
        P.ImpostaAltezzaRiga(altezzaTabella());
        double somma = 0;
        for (const Colonna& colonna : Rapporto.Colonne)
            if (colonna.Stampata)
                somma += colonna.Larghezza;
        if (std::abs(somma) <= 1e-7)
            somma = 100;
        const double stampabile = W - sx - dx;
        std::vector<ColonnaStampata> colonne;
        double x = sx;
        int righeIntestazione = 0;
        for (const Colonna& colonna : Rapporto.Colonne) {
            if (colonna.Nascosta)
                continue;
            ColonnaStampata stampata{colonna, FonteConStili(colonna.Grassetto, colonna.Corsivo,
                                                            colonna.Sottolineato, colonna.Barrato)};
            stampata.Dati.Sinistra = x;
            stampata.Dati.Destra = colonna.Larghezza * stampabile / somma + x;
            x = stampata.Dati.Destra;
            righeIntestazione =
                std::max(righeIntestazione, int(colonna.RigheIntestazione().size()));
            colonne.push_back(std::move(stampata));
        }
        const double R = x;
        P.PennelloVuoto();
        P.X = 0;
        P.Y = CorpoAlto;
        P.NuovaRiga();
        bool aperta = false, intestazioni = false;
        for (qsizetype i = Rapporto.PrimaRigaCorpo; i < Righe.size(); ++i) {
            const QString& riga = Righe[i];
            if (RigaDati(riga)) {
                if (!intestazioni) {
                    Intestazioni(colonne, righeIntestazione, altezzaTabella());
                    intestazioni = true;
                    aperta = true;
                }
                RigaTabella(colonne, CampiRapporto(riga), R, aperta);
                P.NuovaRiga();
                aperta = true;
            } else {
                if (Imp.LineeEsterne && aperta)
                    P.LineaNera(5, sx, P.RigaAlto(), R, P.RigaAlto());
                aperta = false;
                if (RigaFiletto(riga))
                    P.LineaNera(5, sx, P.RigaMezzo(), W - dx, P.RigaMezzo());
                else
                    RigaDiTesto(i, distanza);
                P.NuovaRiga();
            }
            if (P.Y >= CorpoBasso && i + 1 < Righe.size()) {
                intestazioni = false;
                aperta = false;
                NuovaPagina();
                P.X = 0;
                P.Y = CorpoAlto;
                RipristinaFonte();
                P.ImpostaAltezzaRiga(altezzaTabella());
                P.NuovaRiga();
                P.PennelloVuoto();
            }
        }
        if (Imp.LineeEsterne && aperta)
            P.LineaNera(5, sx, P.RigaAlto(), R, P.RigaAlto());
    }

    // The vertical offset of a cell in its row, from the line height and the font height.
    double Scostamento() const {
        const double v = (P.AltezzaRiga() - P.AltezzaFonte()) / 2;
        return v >= 0 ? v * 0.1 : std::abs(v) + 0.2;
    }

    void Intestazioni(const std::vector<ColonnaStampata>& colonne, int righe, double altezza) {
        RipristinaFonte();
        P.ImpostaAltezzaRiga(altezza);
        P.PennelloVuoto();
        QFont fonte = FonteBase;
        fonte.setBold(true);
        fonte.setPointSizeF(fonte.pointSizeF() * 1.2);
        P.ImpostaFonte(fonte, ColoreBase);
        const double blocco = P.RigaAlto();
        for (int j = 0; j < righe; ++j) {
            const double y = P.Y + Scostamento();
            for (size_t c = 0; c < colonne.size(); ++c) {
                const Colonna& colonna = colonne[c].Dati;
                const QString pezzo = colonna.Intestazione.split(u';').value(j);
                const double larghezza = colonna.Destra - colonna.Sinistra;
                // A caption wider than its column would lose both ends to the clip ("FALDA"
                // read "ALD"): it is printed smaller, whole.
                RimpicciolisciPerStare(pezzo, larghezza - 2);
                const double t = P.Larghezza(pezzo);
                P.TestoRitagliato(colonna.Sinistra, colonna.Destra,
                                  colonna.Sinistra + larghezza / 2 - t / 2, y, pezzo, t);
                P.ImpostaFonte(fonte, ColoreBase);
                if (Imp.GrigliaVerticale && c > 0)
                    P.LineaNera(2, colonna.Sinistra, P.RigaAlto(), colonna.Sinistra,
                                P.RigaBasso() + 1);
            }
            P.NuovaRiga();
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

    // A number wider than its column would lose its leading digits to the clip and read as
    // another number: it is printed in a font small enough to fit whole instead.
    void RimpicciolisciPerStare(const QString& testo, double spazio) {
        const double t = P.Larghezza(testo);
        if (spazio <= 0 || t <= spazio)
            return;
        QFont fonte = P.FonteCorrente();
        fonte.setPointSizeF(fonte.pointSizeF() * spazio / t);
        P.ImpostaFonte(fonte, P.ColoreFonte());
    }

    void RigaTabella(const std::vector<ColonnaStampata>& colonne, const QStringList& campi,
                     double R, bool aperta) {
        const double sx = Imp.MargSx;
        for (size_t c = 0; c < colonne.size(); ++c) {
            const ColonnaStampata& stampata = colonne[c];
            const Colonna& colonna = stampata.Dati;
            P.ImpostaFonte(stampata.Fonte, ColoreBase);
            QString cella = campi.value(colonna.NumeroColonna);
            const AllineamentoRapporto posizione = colonna.Posizione();
            const double larghezza = colonna.Destra - colonna.Sinistra;
            if (posizione == AllineamentoRapporto::Numerico) {
                cella = CellaNumerica(cella, colonna.Decimali).value_or(QString());
                RimpicciolisciPerStare(cella, larghezza - 2);
            }
            const double t = P.Larghezza(cella);
            const double y = P.Y + Scostamento();
            double xc = colonna.Sinistra + 1;
            if (posizione == AllineamentoRapporto::Centro)
                xc = colonna.Sinistra + larghezza / 2 - t / 2;
            else if (posizione != AllineamentoRapporto::Sinistra)
                xc = colonna.Destra - t - 1;
            P.TestoRitagliato(colonna.Sinistra, colonna.Destra, xc, y, cella, t);
            if (Imp.GrigliaVerticale && c > 0)
                P.LineaNera(2, colonna.Sinistra, P.RigaAlto(), colonna.Sinistra, P.RigaBasso());
        }
        if (Imp.GrigliaOrizzontale && aperta)
            P.LineaNera(2, sx, P.RigaAlto(), R, P.RigaAlto());
        if (Imp.LineeEsterne) {
            P.Penna(Qt::black, 5);
            if (!aperta)
                P.Linea(sx, P.RigaAlto(), R, P.RigaAlto());
            P.Linea(sx, P.RigaAlto(), sx, P.RigaBasso());
            P.Linea(R, P.RigaAlto(), R, P.RigaBasso());
        }
    }

    void RigaDiTesto(qsizetype i, double distanza) {
        QString errore;
        const FormatoRigaTesto formato = *LeggiRigaTesto(Righe[i], errore);
        const double f0 = FonteBase.pointSizeF() * 25.4 / 72.0;
        QFont fonte = FonteConStili(formato.Grassetto, formato.Corsivo, formato.Sottolineato,
                                    formato.Barrato);
        if (formato.Fattore > 0)
            fonte.setPointSizeF(FonteBase.pointSizeF() * formato.Fattore);
        P.ImpostaFonte(fonte, ColoreBase);
        double prossimo = 1;
        if (i + 1 < Righe.size() && !RigaDati(Righe[i + 1]))
            prossimo = LeggiRigaTesto(Righe[i + 1], errore).value_or(FormatoRigaTesto{}).Fattore;
        P.ImpostaAltezzaRiga(distanza >= 0 ? distanza * prossimo : prossimo * 1.2 * f0);
        const double t = P.Larghezza(formato.Testo);
        const double sx = Imp.MargSx, destra = P.W - Imp.MargDx;
        double x = sx + 1;
        if (formato.Allineamento == AllineamentoRapporto::Centro)
            x = sx + (destra - sx) / 2 - t / 2;
        else if (formato.Allineamento == AllineamentoRapporto::Destra)
            x = destra - t;
        P.TestoRitagliato(sx + 1, destra - 1, x, P.Y - 1, formato.Testo, t);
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

bool StampaRapportoSuDispositivo(QPagedPaintDevice& dispositivo, const QStringList& righe,
                                 const ImpostazioniStampaTesto& impostazioni, const QString& titolo,
                                 QString& errore, int* pagine) {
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
    QPainter pittore;
    if (!pittore.begin(&dispositivo)) {
        errore = Traduci("La stampante non e' disponibile");
        return false;
    }
    PaginaRapporto pagina(dispositivo, pittore);
    ImpaginatoreTesto(pagina, righe, *rapporto, impostazioni, titolo, immagine).Esegui();
    pittore.end();
    if (pagine)
        *pagine = pagina.Pagina;
    return true;
}

QString MessaggioErroreStampa(const QString& motivo) {
    return Traduci("Errore durante la stampa") + QStringLiteral("\n(") + motivo + u')';
}
