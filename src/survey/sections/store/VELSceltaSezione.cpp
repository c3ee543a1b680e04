/*
 * Builds the list of sections a chooser offers and vets the files picked for it. The list is read
 * from the job's register first and then from the jobs folder, the register's names serving to
 * leave out files already listed. The two file checks complete the extension in the caller's own
 * string, so that string is the one to pass on to CreaNuovaSezione, which repeats none of the
 * checks.
 */
#include "survey/sections/store/VELSceltaSezione.h"

#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/sections/store/VELSezioni.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// A file name given without extension gets the sections' one.
void CompletaEstensione(QString& file) {
    // A dot anywhere in the file name counts as an extension: "LAV_1" becomes "LAV_1.vez", but
    // "LAV_1.5" is left for the extension check to judge.
    if (!QFileInfo(file).fileName().contains('.'))
        file += ".vez";
}

// Whether the file lies in the jobs folder, the folders compared as the user sees them
// (without regard to case) and, where both exist, as the same folder.
bool NellaCartellaLavori(const QString& file) {
    const QFileInfo cartella(QFileInfo(file).absolutePath());
    const QFileInfo lavori(GlobaliLavoro.CartellaLavori);
    // canonicalFilePath resolves links but is empty for a missing folder; without the two exists()
    // tests, two missing folders would compare as equal.
    if (cartella.exists() && lavori.exists() &&
        cartella.canonicalFilePath() == lavori.canonicalFilePath())
        return true;
    return QDir::cleanPath(cartella.absoluteFilePath()).toUpper() ==
           QDir::cleanPath(lavori.absoluteFilePath()).toUpper();
}

QString ControllaCartellaEstensione(const QString& file, const char* fuoriCartella) {
    if (!NellaCartellaLavori(file))
        return Traduci(QString::fromUtf8(fuoriCartella));
    if (EstensioneFile(file) != "VEZ")
        return Traduci("Attenzione: l'estensione della sezione non è corretta");
    return {};
}

} // namespace

bool ElencaSezioniLavoro(const QString& nomeLavoro, QList<VoceSezione>& voci) {
    voci.clear();
    Tabella registro;
    if (!registro.Apri(GlobaliLavoro.CartellaLavori + nomeLavoro + ".veg"))
        return false;
    QSet<QString> registrate;
    for (int r = 0; r < registro.ContaRecord(); ++r) {
        if (registro.Cancellato(r))
            continue;
        const QString sezione = registro.LeggiTesto(r, "SEZIONE");
        // The key keeps the extension because whole file names are looked up in it below:
        // "lav_001.vez" in the folder matches "LAV_001.VEZ" here.
        registrate.insert(sezione.trimmed().toUpper());
        voci.append({NomeSezioneRegistro(sezione), nomeLavoro,
                     registro.LeggiTesto(r, "ORIGINE").trimmed()});
    }
    registro.Chiudi();
    const QDir lavori(GlobaliLavoro.CartellaLavori);
    const QStringList file = lavori.entryList({nomeLavoro + "_*.vez"}, QDir::Files | QDir::Hidden,
                                              QDir::Name | QDir::IgnoreCase);
    for (const QString& nome : file)
        if (!registrate.contains(nome.trimmed().toUpper()))
            voci.append({NomeSezioneRegistro(nome), OrigineSezioneLibera, QString()});
    return true;
}

VoceSezione VoceSezioneLibera(const QString& file) {
    return {QFileInfo(file).completeBaseName(), OrigineSezioneLibera, QString()};
}

QString ControllaFileNuovaSezione(QString& file, const QString& nomeLavoro) {
    CompletaEstensione(file);
    const QString prefisso = nomeLavoro.trimmed().toUpper() + "_";
    // For job "LAV" the first four characters must read "LAV_": "lav_7.vez" passes, "LAV7.vez" is
    // refused, and so is a name shorter than the prefix.
    if (QFileInfo(file).fileName().left(prefisso.size()).trimmed().toUpper() != prefisso)
        return Traduci("Attenzione: il nome della sezione non è corretto");
    return ControllaCartellaEstensione(
        file, "Attenzione: la sezione deve essere creata nella directory dei lavori");
}

QString ControllaFileAltraSezione(QString& file) {
    CompletaEstensione(file);
    QString messaggio =
        ControllaCartellaEstensione(file, "Attenzione: la sezione deve essere nella directory "
                                          "dei lavori");
    // Existence is tested last, on the completed name, so a folder or extension refusal takes
    // precedence.
    if (messaggio.isEmpty() && !EsisteFile(file))
        messaggio = Traduci("Attenzione: la sezione indicata non esiste");
    return messaggio;
}

bool CreaNuovaSezione(const QString& file, const QString& nomeLavoro) {
    // The backup has to come before CreaSezioneVuota, which copies the new table over this same
    // path.
    if (EsisteFile(file)) {
        QDir().mkpath(CartellaTemporaneaTabelle());
        CopiaFileSovrascrivi(RisolviPercorso(file), CartellaTemporaneaTabelle() +
                                                        QFileInfo(file).completeBaseName() +
                                                        ".bak");
    }
    return CreaSezioneVuota(RisolviPercorso(file), nomeLavoro);
}
