#include "survey/jobs/VELConsegnaFile.h"

#include "foundation/Clessidra.h"
#include "foundation/FoglioCalcolo.h"
#include "foundation/Messaggi.h"
#include "platform/Codifica.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Traduzione.h"
#include "print/REMain.h"

namespace {
// Written to the file a megabyte at a time.
constexpr qsizetype MisuraScrittura = 1 << 20;
} // namespace

ScritturaFileStampa::ScritturaFileStampa(const QString& file) : File(file), Uscita(file) {
    Scritto = Uscita.open(QIODevice::WriteOnly);
    Attesa.reserve(MisuraScrittura + 4096);
}

void ScritturaFileStampa::Riga(const QString& riga) {
    for (const QChar c : riga)
        Attesa.push_back(CarattereWindows1252(c.unicode()));
    FineRiga();
}

void ScritturaFileStampa::RigaWindows1252(std::string_view riga) {
    Attesa.append(riga);
    FineRiga();
}

void ScritturaFileStampa::FineRiga() {
    Righe = true;
    Attesa.append("\r\n");
    if (Attesa.size() >= size_t(MisuraScrittura))
        Svuota();
}

void ScritturaFileStampa::Svuota() {
    Scritto = Scritto &&
              Uscita.write(Attesa.data(), qint64(Attesa.size())) == qint64(Attesa.size()) &&
              Uscita.flush();
    // The disk starts on this megabyte while the next one is made: the sync that puts the
    // file in place then finds little left to wait for.
    if (Scritto)
        AvviaScritturaSuDisco(Uscita.handle(), Avviati);
    Avviati += qint64(Attesa.size());
    Attesa.clear(); // keeps the buffer for the next megabyte
}

bool ScritturaFileStampa::Chiudi() {
    // No line at all still ends in one CR LF, as the lines joined would.
    if (!Righe)
        Attesa.append("\r\n");
    Svuota();
    Scritto = Scritto && Uscita.commit();
    return Scritto;
}

bool ScritturaFileStampa::Consegna(bool foglio, const QString& domanda) {
    if (!Chiudi()) {
        MostraErrore(TraduciFormato("Impossibile scrivere il file %s", {File}) + "\n(" +
                         Uscita.errorString() + ')',
                     MB_OK | MB_ICONERROR);
        return false;
    }
    if (!foglio) {
        ApriFileEditor(File, QStringLiteral("Courier New"), false, true);
        return true;
    }
    Clessidra clessidra;
    if (MostraMessaggio(domanda, MB_YESNO | MB_ICONQUESTION) == IDYES)
        ApriFoglioCalcolo(RisolviPercorso(File));
    return true;
}

void ConsegnaFileStampa(const QString& file, const QStringList& righe, bool foglio,
                        const QString& domanda) {
    ScritturaFileStampa scrittura(file);
    for (const QString& riga : righe)
        scrittura.Riga(riga);
    scrittura.Consegna(foglio, domanda);
}
