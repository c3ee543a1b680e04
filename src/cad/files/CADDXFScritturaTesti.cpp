// Texts, attributes and attribute definitions, aligned as read, and multiline texts.
#include "cad/files/CADDXFScrittura.h"

#include "cad/kinds/CADCodiciTesto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRisposteTipo.h"

#include <cmath>
#include <string_view>

namespace ScritturaDXF {

// A text as TEXT, ATTRIB or ATTDEF, its codes as they came; a multiline text as one MTEXT in
// the versions that have it. A text of several lines is one entity per line, each one line
// lower than the one before. Every line is kept: an empty line of a text is passed over
// without losing the lines after it, and an empty text is written as one empty entity, as it
// stands in the drawing. A version without multiline texts gets each line of one, as shown,
// as a TEXT, where its readers find position, height, rotation, style and width factor. A text
// of one line aligned in its file goes aligned again, at the alignment point its place gives.
void ScrittoreDXF::ScriviTestoDXF(const InfoEntita& r) {
    const bool multiriga = r.Sottotipo == 1;
    if (multiriga && !O.VersioneR12()) {
        ScriviTestoMultiriga(r);
        return;
    }
    std::string_view tipo = "TEXT";
    if (r.Sottotipo == 5 || r.Sottotipo == -5)
        tipo = "ATTRIB";
    else if (r.Sottotipo == 6)
        tipo = "ATTDEF";
    const bool attributo = tipo != "TEXT";
    const InfoStile* stile = StileRecord(r);
    // The step from one line to the next, before the rotation.
    double passoX = 0, passoY = -r.Misura;
    if (stile && stile->Fonte >= 1 &&
        stile->Fonte <= static_cast<int>(StatoCAD.ListaFonti.size())) {
        const InfoFonte& fonte = *StatoCAD.ListaFonti[stile->Fonte - 1];
        const double k = fonte.Sopra != 0 ? r.Misura / fonte.Sopra : 0;
        passoX = passoY = 0;
        for (const TrattoFonte& tratto : fonte.Forme[10]) {
            passoX += tratto.Lunghezza * k * r.Fattore * stile->FattoreLarghezza *
                      std::cos(tratto.Direzione);
            passoY += tratto.Lunghezza * k * std::sin(tratto.Direzione);
        }
    }
    const double seno = std::sin(r.Angolo1), coseno = std::cos(r.Angolo1);
    const double dx = passoX * coseno - passoY * seno;
    const double dy = passoX * seno + passoY * coseno;
    QStringList righe = multiriga ? TestoMostrato(r).split(u'\n') : r.Testo.split(u'\n');
    if (multiriga)
        for (QString& riga : righe)
            riga = CodiciDiTesto(riga);
    const bool allineato = r.Allineamento != 0 && !multiriga && righe.size() == 1;
    double x = r.X1, y = r.Y1;
    bool prima = true;
    for (QString& riga : righe) {
        if (riga.endsWith(u'\r'))
            riga.chop(1);
        if (!riga.isEmpty() || attributo || righe.size() == 1) {
            const qint64 handle = prima ? HandleRecord(r) : NuovoHandle();
            prima = false;
            Testa(tipo, handle, r.Layer);
            ScriviColoreDXF(r.Colore, 0);
            ScriviSpessore(r.Spessore, -1);
            Classe("AcDbText");
            Punto(10, x, y, r.Z1);
            Out->Reale(40, r.Misura, O.Decimali);
            if (O.Fonti == 1 && stile)
                Out->Gruppo(7, NomiStili[StileValido(r)]);
            Angolo(50, r.Angolo1);
            Out->Reale(41, r.Fattore * LarghezzaStileTesto(r.TipoLinea), O.Decimali);
            // An attribute's own groups, and the vertical alignment, form the second
            // subclass where the file has them.
            if (attributo && !O.ConStruttura())
                ScriviDatiAttributo(r, tipo);
            Out->Gruppo(1, riga);
            const int verticale = allineato ? ScriviAllineamento(r, riga) : -1;
            Classe(tipo == "TEXT"     ? "AcDbText"
                   : tipo == "ATTDEF" ? "AcDbAttributeDefinition"
                                      : "AcDbAttribute");
            if (attributo && O.ConStruttura())
                ScriviDatiAttributo(r, tipo);
            if (verticale >= 0)
                Out->Intero(attributo ? 74 : 73, verticale);
        }
        x += dx;
        y += dy;
    }
}

void ScrittoreDXF::ScriviDatiAttributo(const InfoEntita& r, std::string_view tipo) {
    Out->Intero(70, r.Flag);
    if (tipo == "ATTDEF")
        Out->Gruppo(3, r.Richiesta);
    Out->Gruppo(2, r.Etichetta);
}

// Groups 72 and 11: the alignment the text had in its file, and the point it is aligned at,
// where its first point and its size as drawn here put it; the vertical alignment, which the
// caller writes as group 73 (74 of an attribute), returned.
int ScrittoreDXF::ScriviAllineamento(const InfoEntita& r, const QString& riga) {
    const int orizzontale = r.Allineamento / 4, verticale = r.Allineamento % 4;
    const MisuraRiga misura =
        MisuraRigaTesto(TestoMostrato(riga, false), StileValido(r), r.Misura, r.Fattore);
    const double c = std::cos(r.Angolo1), s = std::sin(r.Angolo1);
    double lungo = misura.Larghezza, su = 0;
    if (orizzontale != 3 && orizzontale != 5) {
        const ScostamentoTesto dal =
            ScostamentoAllineamento(orizzontale, verticale, misura, r.Misura);
        lungo = -dal.Lungo;
        su = -dal.Su;
    }
    Out->Intero(72, orizzontale);
    Punto(11, r.X1 + lungo * c - su * s, r.Y1 + lungo * s + su * c, r.Z1);
    return verticale;
}

// A multiline text as one MTEXT with the subclass markers its readers want: its text as it
// came, line breaks as "\P", in pieces of 250 characters; its width factor as its leading
// width code, since its 41 is the width it wraps in. It stands at the attachment point its
// file gave it (bottom left for one of the program's own), where its place here puts it.
void ScrittoreDXF::ScriviTestoMultiriga(const InfoEntita& r) {
    constexpr qsizetype Pezzo = 250;
    TestaMarcata("MTEXT", HandleRecord(r), r.Layer, true);
    ScriviColoreDXF(r.Colore, 0);
    ScriviSpessore(r.Spessore, -1);
    Out->Gruppo(100, "AcDbMText");
    const int attacco = r.Allineamento >= 1 && r.Allineamento <= 9 ? r.Allineamento : 7;
    const ScostamentoTesto dal = ScostamentoAttacco(TestoMostrato(r), attacco, StileValido(r),
                                                    r.Misura, r.Fattore, InterlineaTesto(r));
    const double c = std::cos(r.Angolo1), s = std::sin(r.Angolo1);
    Punto(10, r.X1 - dal.Lungo * c + dal.Su * s, r.Y1 - dal.Lungo * s - dal.Su * c, r.Z1);
    Out->Reale(40, r.Misura, O.Decimali);
    Out->Intero(71, attacco);
    QString testo = r.Testo;
    testo.remove(u'\r');
    testo.replace(u'\n', QLatin1String("\\P"));
    if (r.Fattore != 1 && r.Fattore > 0 && std::isfinite(r.Fattore)) {
        char numero[400];
        const auto fine =
            std::to_chars(numero, numero + sizeof numero, r.Fattore, std::chars_format::fixed).ptr;
        testo.prepend(QStringLiteral("\\W") + QLatin1String(numero, fine - numero) + u';');
    }
    while (testo.size() > Pezzo) {
        // A piece ends on no caret, which would lose the character it announces.
        const qsizetype taglio = testo[Pezzo - 1] == u'^' ? Pezzo - 1 : Pezzo;
        Out->Gruppo(3, testo.left(taglio));
        testo.remove(0, taglio);
    }
    Out->Gruppo(1, testo);
    if (O.Fonti == 1 && StileRecord(r))
        Out->Gruppo(7, NomiStili[StileValido(r)]);
    Angolo(50, r.Angolo1);
    Out->Reale(44, InterlineaTesto(r), O.Decimali);
}

const InfoStile* ScrittoreDXF::StileRecord(const InfoEntita& r) const {
    return r.TipoLinea >= 0 && r.TipoLinea < static_cast<qint64>(StatoCAD.ListaStili.size())
               ? StatoCAD.ListaStili[r.TipoLinea].get()
               : nullptr;
}

int ScrittoreDXF::StileValido(const InfoEntita& r) const {
    return StileRecord(r) ? static_cast<int>(r.TipoLinea) : 0;
}

} // namespace ScritturaDXF
