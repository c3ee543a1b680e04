/*
 * Turns RTF bytes into a QTextDocument and a document back into RTF. The reader goes through the
 * bytes once: braces save and restore a state, control words change it, and letters gather in a
 * waiting run that enters the document when the format changes, the paragraph ends or the bytes
 * run out. Character settings end with their group, while paragraph settings last until they are
 * changed or reset. The writer goes through blocks and their fragments, collecting the font
 * families as it meets them, and puts the font table before the finished body.
 */
#include "print/RERtf.h"

#include "platform/Codifica.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QVector>
#include <cmath>

namespace {

// Twips (1/20 point) and the document's indents (points, as QTextBlockFormat keeps them).
constexpr double TwipPerPunto = 20.0;

struct StatoCarattere {
    // No entry of Fonti has this number, since ChiudiFonte stores only numbers from 0 up: text
    // before the first \f gets no family.
    int Fonte = -1;
    double Dimensione = 12;
    bool Grassetto = false, Corsivo = false, Sottolineato = false, Barrato = false;
    int SaltoUnicode = 1; // characters that stand in for a \u character
};

struct StatoParagrafo {
    Qt::Alignment Allineamento = Qt::AlignLeft;
    double PrimaRiga = 0, Sinistra = 0, Destra = 0; // points
    bool Elenco = false;
};

// Destinations whose content is not text of the document.
bool DestinazioneDaSaltare(const QByteArray& parola) {
    // The pntext group holds the bullet as ordinary text for readers without lists; read here, it
    // would stand beside the mark the QTextList draws. The font table is not in the list because
    // its text is needed for the font names.
    static const QList<QByteArray> saltate{"colortbl",     "stylesheet", "info",
                                           "pict",         "pntext",     "pntxta",
                                           "pntxtb",       "header",     "footer",
                                           "headerl",      "headerr",    "footerl",
                                           "footerr",      "listtable",  "rsidtbl",
                                           "xmlnstbl",     "themedata",  "listoverridetable",
                                           "latentstyles", "datastore",  "colorschememapping"};
    return saltate.contains(parola);
}

// Serves one reading: Leggi empties the document but not the position, the stack or the fonts. It
// keeps references to the bytes and the document, so both must outlive it.
class LettoreRtf {
  public:
    LettoreRtf(const QByteArray& testo, QTextDocument& documento)
        : Testo(testo), Documento(documento), Cursore(&documento) {}

    void Leggi() {
        Documento.clear();
        Cursore = QTextCursor(&Documento);
        while (Posizione < Testo.size()) {
            const char c = Testo[Posizione];
            if (c == '{') {
                ++Posizione;
                // The copy saved here is what the closing brace brings back: in "{\b one} two"
                // only "one" is bold.
                Pila.append(Stato);
                PrimaParolaGruppo = true;
                continue;
            }
            if (c == '}') {
                ++Posizione;
                if (!Pila.isEmpty()) {
                    // A font's name is stored when the next \f begins or the table ends. The
                    // braces around a single font leave TabellaFonti true outside them, so only
                    // the table's own closing brace stores the last font here. A closing brace
                    // without its opening one is passed over.
                    const bool eraTabellaFonti = Stato.TabellaFonti;
                    Stato = Pila.takeLast();
                    if (eraTabellaFonti && !Stato.TabellaFonti)
                        ChiudiFonte();
                }
                PrimaParolaGruppo = false;
                continue;
            }
            if (c == '\\') {
                ControlloRtf();
                PrimaParolaGruppo = false;
                continue;
            }
            PrimaParolaGruppo = false;
            ++Posizione;
            // Line ends in the bytes only fold the RTF source; paragraphs come from \par.
            if (c == '\r' || c == '\n')
                continue;
            Carattere(DaWindows1252(QByteArray(1, c)));
        }
        // Text after the last \par is still waiting here and would be lost. With no text at all,
        // this still gives the first block its paragraph format.
        Svuota();
    }

  private:
    struct Stato_ {
        StatoCarattere Car;
        bool Salta = false;
        bool TabellaFonti = false;
        int SaltaCaratteri = 0;
    };

    const QByteArray& Testo;
    QTextDocument& Documento;
    QTextCursor Cursore;
    qsizetype Posizione = 0;
    Stato_ Stato;
    QList<Stato_> Pila;
    // Kept out of Stato_ on purpose of use: the writer puts \pnlvlblt inside a group, and the
    // bullet must still hold after that group closes.
    StatoParagrafo Paragrafo;
    bool PrimaParolaGruppo = false;
    bool PrimoBlocco = true;
    // Letters of one format wait here, so that the document receives a whole run in one insertion
    // instead of one for each byte.
    QString InAttesa;
    QTextCharFormat FormatoInAttesa;
    QHash<int, QString> Fonti;
    int FonteInLettura = -1;
    QString NomeFonteInLettura;
    int SaltaDopoUnicode = 0;

    void ChiudiFonte() {
        if (FonteInLettura >= 0) {
            QString nome = NomeFonteInLettura.trimmed();
            // The semicolon ends the entry in the table and is no part of the name: "Courier New;"
            // is stored as "Courier New".
            if (nome.endsWith(u';'))
                nome.chop(1);
            Fonti.insert(FonteInLettura, nome.trimmed());
        }
        FonteInLettura = -1;
        NomeFonteInLettura.clear();
    }

    QTextCharFormat FormatoCorrente() const {
        QTextCharFormat formato;
        const StatoCarattere& car = Stato.Car;
        if (Fonti.contains(car.Fonte))
            formato.setFontFamilies({Fonti.value(car.Fonte)});
        formato.setFontPointSize(car.Dimensione);
        formato.setFontWeight(car.Grassetto ? QFont::Bold : QFont::Normal);
        formato.setFontItalic(car.Corsivo);
        formato.setFontUnderline(car.Sottolineato);
        formato.setFontStrikeOut(car.Barrato);
        return formato;
    }

    void Carattere(const QString& testo) {
        // The order of the tests matters: skipped text must not reach the font names or the
        // document, and a font name must not reach the document.
        if (Stato.Salta)
            return;
        // The stand-in letter after a \u belongs to where the \u stands, font names too.
        if (SaltaDopoUnicode > 0) {
            --SaltaDopoUnicode;
            return;
        }
        if (Stato.TabellaFonti) {
            NomeFonteInLettura += testo;
            return;
        }
        const QTextCharFormat formato = FormatoCorrente();
        // The waiting run goes in with its own format before FormatoInAttesa is overwritten;
        // otherwise the earlier letters would take the new format.
        if (!InAttesa.isEmpty() && formato != FormatoInAttesa)
            Svuota();
        FormatoInAttesa = formato;
        InAttesa += testo;
    }

    void ApplicaParagrafo() {
        QTextBlockFormat blocco;
        blocco.setAlignment(Paragrafo.Allineamento);
        blocco.setTextIndent(Paragrafo.PrimaRiga);
        blocco.setLeftMargin(Paragrafo.Sinistra);
        blocco.setRightMargin(Paragrafo.Destra);
        Cursore.setBlockFormat(blocco);
        if (Paragrafo.Elenco && !Cursore.currentList()) {
            QTextListFormat elenco;
            elenco.setStyle(QTextListFormat::ListDisc);
            // A bulleted paragraph after another joins its list, so consecutive bullets form one
            // list; a new list starts only when the previous block has none.
            if (QTextBlock precedente = Cursore.block().previous();
                precedente.isValid() && precedente.textList())
                precedente.textList()->add(Cursore.block());
            else
                Cursore.createList(elenco);
        }
    }

    void Svuota() {
        // Settings met before the first insertion are only stored, and reach the first block here.
        // FineParagrafo gives the later blocks their format as it creates them.
        if (PrimoBlocco) {
            ApplicaParagrafo();
            PrimoBlocco = false;
        }
        if (!InAttesa.isEmpty())
            Cursore.insertText(InAttesa, FormatoInAttesa);
        InAttesa.clear();
    }

    void FineParagrafo() {
        // The waiting text belongs to the paragraph being closed, so it goes in before the new
        // block. The new block then takes the same settings, which in RTF last until \pard.
        Svuota();
        Cursore.insertBlock();
        Cursore.setCharFormat(FormatoCorrente());
        ApplicaParagrafo();
    }

    void ControlloRtf() {
        ++Posizione; // the backslash
        if (Posizione >= Testo.size())
            return;
        const char c = Testo[Posizione];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++Posizione;
            switch (c) {
            case '\'': {
                const bool ok = Posizione + 2 <= Testo.size();
                // Two hexadecimal digits make one byte: \'e8 is 232, the letter è. With fewer than
                // two bytes left a question mark stands in, and the position may pass the end,
                // which stops the loop in Leggi.
                const int codice = ok ? Testo.mid(Posizione, 2).toInt(nullptr, 16) : '?';
                Posizione += 2;
                Carattere(DaWindows1252(QByteArray(1, char(codice))));
                break;
            }
            case '*':
                // Silences text up to the group's end, but control words still reach Parola: this
                // is how \pnlvlblt is seen inside the writer's {\*\pn group.
                Stato.Salta = true;
                break;
            case '~':
                Carattere(QString(QChar(0xA0)));
                break;
            case '_':
                Carattere(QStringLiteral("-"));
                break;
            case '-':
                break;
            case '\r':
            case '\n':
                FineParagrafo();
                break;
            default: // an escaped byte is a letter of the file's code page like any other
                Carattere(DaWindows1252(QByteArray(1, c)));
            }
            return;
        }
        const qsizetype inizio = Posizione;
        while (Posizione < Testo.size() &&
               std::isalpha(static_cast<unsigned char>(Testo[Posizione])))
            ++Posizione;
        const QByteArray parola = Testo.mid(inizio, Posizione - inizio);
        bool conNumero = false;
        int numero = 0;
        const qsizetype inizioNumero = Posizione;
        if (Posizione < Testo.size() &&
            (Testo[Posizione] == '-' ||
             std::isdigit(static_cast<unsigned char>(Testo[Posizione])))) {
            ++Posizione;
            while (Posizione < Testo.size() &&
                   std::isdigit(static_cast<unsigned char>(Testo[Posizione])))
                ++Posizione;
            // A lone minus or a number too large for an int leaves conNumero false and numero 0,
            // as if no number had been written.
            numero = Testo.mid(inizioNumero, Posizione - inizioNumero).toInt(&conNumero);
        }
        // One blank only ends the control word and is not text: "\li720 A" gives the word li, the
        // number 720 and then the letter A. A second blank would be text.
        if (Posizione < Testo.size() && Testo[Posizione] == ' ')
            ++Posizione;
        Parola(parola, conNumero, numero);
    }

    void Parola(const QByteArray& parola, bool conNumero, int numero) {
        // A style word alone or with a number other than 0 turns the style on, and 0 turns it off:
        // \b and \b1 are bold, \b0 is not.
        const bool acceso = !conNumero || numero != 0;
        StatoCarattere& car = Stato.Car;
        if (PrimaParolaGruppo && DestinazioneDaSaltare(parola)) {
            Stato.Salta = true;
            return;
        }
        if (parola == "fonttbl") {
            Stato.TabellaFonti = true;
        } else if (parola == "par") {
            if (!Stato.Salta && !Stato.TabellaFonti)
                FineParagrafo();
        } else if (parola == "line") {
            Carattere(QString(QChar::LineSeparator));
        } else if (parola == "tab") {
            Carattere(QStringLiteral("\t"));
        } else if (parola == "f") {
            if (Stato.TabellaFonti) {
                // Inside the table \f opens a new entry, so the one before it is stored first;
                // outside the table the same word chooses the font of the text.
                ChiudiFonte();
                FonteInLettura = numero;
            } else {
                car.Fonte = numero;
            }
        } else if (parola == "fs") {
            // Sizes are in half points: \fs21 is 10.5 points. A missing, zero or negative size
            // keeps the current one.
            if (conNumero && numero > 0)
                car.Dimensione = numero / 2.0;
        } else if (parola == "b") {
            car.Grassetto = acceso;
        } else if (parola == "i") {
            car.Corsivo = acceso;
        } else if (parola == "ul") {
            car.Sottolineato = acceso;
        } else if (parola == "ulnone") {
            car.Sottolineato = false;
        } else if (parola == "strike") {
            car.Barrato = acceso;
        } else if (parola == "plain") {
            const int fonte = car.Fonte;
            car = StatoCarattere{};
            car.Fonte = fonte;
        } else if (parola == "pard") {
            Paragrafo = StatoParagrafo{};
            // An empty paragraph has already taken the settings of the one before, so the reset
            // must reach it even if no other setting follows. When it has text, \pard alone does
            // not touch its format.
            if (!PrimoBlocco && Cursore.block().text().isEmpty() && InAttesa.isEmpty())
                ApplicaParagrafo();
        } else if (parola == "ql") {
            ImpostaParagrafo([&] { Paragrafo.Allineamento = Qt::AlignLeft; });
        } else if (parola == "qc") {
            ImpostaParagrafo([&] { Paragrafo.Allineamento = Qt::AlignHCenter; });
        } else if (parola == "qr") {
            ImpostaParagrafo([&] { Paragrafo.Allineamento = Qt::AlignRight; });
        } else if (parola == "qj") {
            ImpostaParagrafo([&] { Paragrafo.Allineamento = Qt::AlignJustify; });
        } else if (parola == "fi") {
            ImpostaParagrafo([&] { Paragrafo.PrimaRiga = numero / TwipPerPunto; });
        } else if (parola == "li") {
            ImpostaParagrafo([&] { Paragrafo.Sinistra = numero / TwipPerPunto; });
        } else if (parola == "ri") {
            ImpostaParagrafo([&] { Paragrafo.Destra = numero / TwipPerPunto; });
        } else if (parola == "pnlvlblt" || parola == "ls") {
            ImpostaParagrafo([&] { Paragrafo.Elenco = true; });
        } else if (parola == "uc") {
            car.SaltoUnicode = std::max(0, numero);
        } else if (parola == "u") {
            // The number is a signed 16-bit value: -3913 + 65536 = 61623, the character U+F0B7.
            Carattere(QString(QChar(char16_t(numero < 0 ? numero + 65536 : numero))));
            SaltaDopoUnicode = car.SaltoUnicode;
        } else if (parola == "bullet") {
            Carattere(QString(QChar(0x2022)));
        } else if (parola == "endash") {
            Carattere(QString(QChar(0x2013)));
        } else if (parola == "emdash") {
            Carattere(QString(QChar(0x2014)));
        } else if (parola == "lquote") {
            Carattere(QString(QChar(0x2018)));
        } else if (parola == "rquote") {
            Carattere(QString(QChar(0x2019)));
        } else if (parola == "ldblquote") {
            Carattere(QString(QChar(0x201C)));
        } else if (parola == "rdblquote") {
            Carattere(QString(QChar(0x201D)));
        }
    }

    // Paragraph settings apply to the paragraph being written, even when text came first.
    template <class F> void ImpostaParagrafo(F cambia) {
        cambia();
        // The format belongs to the whole block, so text still waiting for it is covered too.
        if (!PrimoBlocco)
            ApplicaParagrafo();
    }
};

QByteArray Escape(const QString& testo) {
    QByteArray uscita;
    for (const QChar c : testo) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            uscita += '\\';
            uscita += char(u);
        } else if (u == '\t') {
            // The blank closes the control word; without it the letters that follow would be read
            // as part of its name.
            uscita += "\\tab ";
        } else if (u == QChar::LineSeparator || u == '\n') {
            uscita += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            uscita += char(u);
        } else {
            const QByteArray byte = AWindows1252(QString(c));
            if (byte.size() == 1 && byte[0] != '?' && DaWindows1252(byte) == QString(c))
                uscita += "\\'" + QByteArray::number(uchar(byte[0]), 16).rightJustified(2, '0');
            else
                uscita += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return uscita;
}

} // namespace

bool ContenutoRtf(const QByteArray& contenuto) {
    return contenuto.trimmed().startsWith("{\\rtf");
}

bool LeggiRtf(const QByteArray& contenuto, QTextDocument& documento) {
    if (!ContenutoRtf(contenuto)) {
        documento.clear();
        return false;
    }
    LettoreRtf(contenuto, documento).Leggi();
    // The last \par closes the last paragraph: no empty block after it.
    QTextBlock ultimo = documento.lastBlock();
    // The length counts the block's separator, so an empty block has 1. Just one block is removed:
    // a blank paragraph that ended the written document survives, and a document of a single empty
    // block stays as it is.
    if (ultimo.isValid() && ultimo.length() <= 1 && ultimo.previous().isValid()) {
        QTextCursor cursore(&documento);
        cursore.movePosition(QTextCursor::End);
        cursore.deletePreviousChar();
    }
    return true;
}

QByteArray ScriviRtf(const QTextDocument& documento, const QString& fontePredefinita) {
    // Entry 0 is the font named by \deff0 and the one given to fragments without a family.
    QStringList fonti{fontePredefinita.isEmpty() ? QStringLiteral("Courier New")
                                                 : fontePredefinita};
    // Built before the header because the font table, which comes first in the bytes, is complete
    // only after the last fragment.
    QByteArray corpo;
    for (QTextBlock blocco = documento.begin(); blocco.isValid(); blocco = blocco.next()) {
        const QTextBlockFormat formato = blocco.blockFormat();
        corpo += "\\pard";
        if (blocco.textList())
            corpo += "{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'b7}}{\\pntext\\'b7\\tab}";
        const Qt::Alignment allineamento = formato.alignment() & Qt::AlignHorizontal_Mask;
        if (allineamento & Qt::AlignHCenter)
            corpo += "\\qc";
        else if (allineamento & (Qt::AlignRight | Qt::AlignTrailing))
            corpo += "\\qr";
        else if (allineamento & Qt::AlignJustify)
            corpo += "\\qj";
        else
            corpo += "\\ql";
        const auto twip = [](double punti) {
            // Points times 20, rounded: 36 points give 720, and a first line hanging by 18 points
            // gives -360.
            return QByteArray::number(qRound(punti * TwipPerPunto));
        };
        if (formato.textIndent() != 0)
            corpo += "\\fi" + twip(formato.textIndent());
        if (formato.leftMargin() != 0)
            corpo += "\\li" + twip(formato.leftMargin());
        if (formato.rightMargin() != 0)
            corpo += "\\ri" + twip(formato.rightMargin());
        corpo += ' ';
        for (auto it = blocco.begin(); !it.atEnd(); ++it) {
            const QTextFragment frammento = it.fragment();
            if (!frammento.isValid())
                continue;
            const QTextCharFormat car = frammento.charFormat();
            const QFont fonte = car.font();
            QString famiglia = car.fontFamilies().toStringList().value(0);
            if (famiglia.isEmpty())
                famiglia = fonti[0];
            qsizetype indice = fonti.indexOf(famiglia);
            if (indice < 0) {
                fonti.append(famiglia);
                indice = fonti.size() - 1;
            }
            // A fragment without a size takes the document's default. A default font set in pixels
            // reports -1 point, which the lower limit of 1 below turns into a valid size.
            const double punti = car.fontPointSize() > 0 ? car.fontPointSize()
                                                         : documento.defaultFont().pointSizeF();
            // Each fragment is a group of its own, so its styles end at the brace and need no
            // words to turn them off.
            corpo += "{\\f" + QByteArray::number(indice) + "\\fs" +
                     QByteArray::number(qRound(std::max(1.0, punti) * 2));
            if (fonte.bold())
                corpo += "\\b";
            if (fonte.italic())
                corpo += "\\i";
            if (fonte.underline())
                corpo += "\\ul";
            if (fonte.strikeOut())
                corpo += "\\strike";
            // This blank ends the control words, so a text that itself begins with a blank keeps
            // it.
            corpo += ' ' + Escape(frammento.text()) + '}';
        }
        corpo += "\\par\n";
    }
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < fonti.size(); ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil " + Escape(fonti[i]) + ";}";
    rtf += "}\n" + corpo + "}\n";
    return rtf;
}
