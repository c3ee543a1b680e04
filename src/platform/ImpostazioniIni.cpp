/*
 * Reads and writes typed settings of one INI file through untyped pointers, the type tag of each
 * declaration choosing the cast. Each access first builds the real section and key from the
 * current part, then hands them to the owned FileIni. Changes gather in memory from construction
 * on, so a series of writes or removals must end with Conferma, or it is lost with the object.
 */
#include "platform/ImpostazioniIni.h"

#include "platform/FileIni.h"
#include "platform/Traduzione.h"

AccessoIni::AccessoIni(const QString& file, const ParteIni& parte)
    : Ini(new FileIni(file)), Parte(parte) {
    // Grouping starts only here: writes made after a Conferma go out at once, each replacing the
    // file.
    Ini->Raggruppa();
}

// With Prima "3", "Col%1" becomes "Col3"; an empty part just removes its marker.
QString AccessoIni::Nome(const char* nome) const {
    QString testo = QString::fromUtf8(nome);
    testo.replace(QLatin1String("%1"), Parte.Prima);
    testo.replace(QLatin1String("%2"), Parte.Seconda);
    return testo;
}

AccessoIni::~AccessoIni() {
    delete Ini;
}

void AccessoIni::Leggi(const VoceIni& voce, void* valore) const {
    const QString sezione = Nome(voce.Sezione);
    const QString chiave = Nome(voce.Chiave);
    // When set, the variable is an input too: the caller must have initialised it, since its value
    // is the default.
    const bool dalRecord = voce.Formato.DalRecord;
    switch (voce.Tipo) {
    case TipoImpostazione::Testo: {
        auto* testo = static_cast<QString*>(valore);
        QString predefinito = dalRecord ? *testo : QString::fromUtf8(voce.Valore.Testo);
        // Only the default is translated; a text found in the file comes back as stored.
        if (voce.Formato.Tradotto)
            predefinito = Traduci(predefinito);
        *testo = Ini->LeggiTesto(sezione, chiave, predefinito);
        return;
    }
    case TipoImpostazione::Intero: {
        auto* intero = static_cast<int*>(valore);
        *intero = Ini->LeggiIntero(sezione, chiave, dalRecord ? *intero : voce.Valore.Intero);
        return;
    }
    case TipoImpostazione::Booleano: {
        auto* booleano = static_cast<bool*>(valore);
        *booleano =
            Ini->LeggiBooleano(sezione, chiave, dalRecord ? *booleano : voce.Valore.Booleano);
        return;
    }
    case TipoImpostazione::Reale: {
        auto* reale = static_cast<double*>(valore);
        *reale = Ini->LeggiReale(sezione, chiave, dalRecord ? *reale : voce.Valore.Reale);
        return;
    }
    }
}

void AccessoIni::Scrivi(const VoceIni& voce, const void* valore) {
    const QString sezione = Nome(voce.Sezione);
    const QString chiave = Nome(voce.Chiave);
    switch (voce.Tipo) {
    case TipoImpostazione::Testo:
        Ini->ScriviTesto(sezione, chiave, *static_cast<const QString*>(valore));
        return;
    case TipoImpostazione::Intero:
        Ini->ScriviIntero(sezione, chiave, *static_cast<const int*>(valore));
        return;
    case TipoImpostazione::Booleano:
        Ini->ScriviBooleano(sezione, chiave, *static_cast<const bool*>(valore));
        return;
    case TipoImpostazione::Reale:
        // Written as text because ScriviReale takes no format: with 'f' and 2 digits, 1.5 is
        // stored as "1.50".
        Ini->ScriviTesto(sezione, chiave,
                         QString::number(*static_cast<const double*>(valore), voce.Formato.Formato,
                                         voce.Formato.Cifre));
        return;
    }
}

QStringList AccessoIni::ChiaviSezione(const VoceIni& voce) const {
    return Ini->LeggiChiavi(Nome(voce.Sezione));
}

void AccessoIni::Elimina(const VoceIni& voce) {
    Ini->EliminaChiave(Nome(voce.Sezione), Nome(voce.Chiave));
}

void AccessoIni::EliminaSezione(const VoceIni& voce) {
    Ini->EliminaSezione(Nome(voce.Sezione));
}

bool AccessoIni::Conferma() {
    return Ini->Conferma();
}
