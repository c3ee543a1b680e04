#pragma once
// Settings declared once. A setting is where it lives in an INI file (section and key), its
// default and how its value is written; every reader and every writer of it goes through that
// one declaration, so a key is spelled once for the computation and its form alike.
//
// - `Impostazione<T>` is one setting on its own: `Valore()` reads it, `Scrivi()` writes it.
// - `GruppoImpostazioni<S>` is a table of fields, each tying a setting to a member of the
//   record S: `Leggi()` fills a record from the file, `Scrivi()` writes every field in the
//   table's order and replaces the file once.
//
// T and the members are QString, int, bool or double. Values are read with FileIni's rules:
// sections and keys without regard to case, a missing key or a value that is not a number
// yields the default; a boolean is true when its integer is not 0 and is written "1" or "0";
// a real is written with "." and the declared format (15 significant digits unless told); a
// text's default may be a text of the interface, translated when it is used. A field whose
// default is known only at run time (a folder of the program) takes the record's value as it
// stood before the read.
// A section or key holding "%1" (and "%2") takes there the part given to the call (a model's
// column, a variant's section, a slot's number), as a setting repeated per part.
// A setting is read and written in the file its declaration names, or, through ValoreIn and
// ScriviIn, in another file of the same kind (another job's settings, a copy that a commit
// puts in the file's place).
#include <QString>
#include <QStringList>

#include <cstddef>

class FileIni;
template <class T> class Impostazione;

enum class TipoImpostazione : unsigned char { Testo, Intero, Booleano, Reale };

// How a value is written and what its default is: reals in QString::number's format and
// digits; texts' defaults as they stand or translated; or the value the record held.
struct FormatoIni {
    char Formato = 'g';
    signed char Cifre = 15;
    bool Tradotto = false;
    bool DalRecord = false;
};
constexpr FormatoIni Decimali(int cifre) {
    return {'f', static_cast<signed char>(cifre)};
}
constexpr FormatoIni CifreSignificative(int cifre) {
    return {'g', static_cast<signed char>(cifre)};
}
inline constexpr FormatoIni TestoTradotto{.Tradotto = true};
inline constexpr FormatoIni PredefinitoDalRecord{.DalRecord = true};

// Where one setting lives and what it holds when missing; the part below the typed wrappers.
struct VoceIni {
    union Predefinito {
        const char* Testo; // UTF-8
        int Intero;
        bool Booleano;
        double Reale;
    };
    const char* Sezione;
    const char* Chiave;
    TipoImpostazione Tipo;
    Predefinito Valore;
    FormatoIni Formato;
};

// What fills "%1" and "%2" of a setting's section and key.
struct ParteIni {
    ParteIni() = default;
    ParteIni(const QString& prima, const QString& seconda = QString())
        : Prima(prima), Seconda(seconda) {}
    ParteIni(const char* prima) : Prima(QString::fromUtf8(prima)) {}
    QString Prima;
    QString Seconda;
};

// One INI file open for a series of settings: read once, and written once by Conferma().
class AccessoIni {
  public:
    explicit AccessoIni(const QString& file, const ParteIni& parte = {});
    ~AccessoIni();
    AccessoIni(const AccessoIni&) = delete;
    AccessoIni& operator=(const AccessoIni&) = delete;

    // `valore` points at a variable of the setting's type (QString, int, bool, double).
    void Leggi(const VoceIni& voce, void* valore) const;
    void Scrivi(const VoceIni& voce, const void* valore);
    // The same through a setting's declaration, its type checked: the value read (the declared
    // default when missing), the value written.
    template <class T> T Leggi(const Impostazione<T>& impostazione) const;
    template <class T> void Scrivi(const Impostazione<T>& impostazione, const T& valore) {
        Scrivi(impostazione.Voce, &valore);
    }
    // The keys the setting's section holds, as the file spells them: the parts of a setting
    // repeated per key.
    QStringList ChiaviSezione(const VoceIni& voce) const;
    // The setting's key, or its whole section, removed.
    void Elimina(const VoceIni& voce);
    void EliminaSezione(const VoceIni& voce);
    // What fills "%1" and "%2" of the settings read and written from now on.
    void ImpostaParte(const ParteIni& parte) { Parte = parte; }
    // Replaces the file with what was written; false (the file as it was) when it cannot.
    bool Conferma();

  private:
    QString Nome(const char* nome) const;

    FileIni* Ini;
    ParteIni Parte;
};

template <class T> struct TipoDiImpostazione;
template <> struct TipoDiImpostazione<QString> {
    static constexpr TipoImpostazione Tipo = TipoImpostazione::Testo;
    using Predefinito = const char*;
    static constexpr VoceIni::Predefinito Valore(const char* v) { return {.Testo = v}; }
};
template <> struct TipoDiImpostazione<int> {
    static constexpr TipoImpostazione Tipo = TipoImpostazione::Intero;
    using Predefinito = int;
    static constexpr VoceIni::Predefinito Valore(int v) { return {.Intero = v}; }
};
template <> struct TipoDiImpostazione<bool> {
    static constexpr TipoImpostazione Tipo = TipoImpostazione::Booleano;
    using Predefinito = bool;
    static constexpr VoceIni::Predefinito Valore(bool v) { return {.Booleano = v}; }
};
template <> struct TipoDiImpostazione<double> {
    static constexpr TipoImpostazione Tipo = TipoImpostazione::Reale;
    using Predefinito = double;
    static constexpr VoceIni::Predefinito Valore(double v) { return {.Reale = v}; }
};

// The path of a settings file, asked at each use: the program folder is known only at run time.
using PercorsoImpostazioni = QString (*)();
// For a setting of a file whose path each call gives (another program's settings, a
// descriptor beside a recording): read and written only through ValoreIn, ScriviIn and
// AccessoIni.
inline constexpr PercorsoImpostazioni FileDatoAllaChiamata = nullptr;

template <class T> class Impostazione {
    using Tipo = TipoDiImpostazione<T>;

  public:
    constexpr Impostazione(PercorsoImpostazioni file, const char* sezione, const char* chiave,
                           typename Tipo::Predefinito predefinito, FormatoIni formato = {})
        : File(file), Voce{sezione, chiave, Tipo::Tipo, Tipo::Valore(predefinito), formato} {}

    // A missing value is the declared default, also for a setting declared
    // PredefinitoDalRecord (whose tables take the record's value instead).
    T Valore(const ParteIni& parte = {}) const { return ValoreIn(File(), parte); }
    T ValoreIn(const QString& file, const ParteIni& parte = {}) const {
        return AccessoIni(file, parte).Leggi(*this);
    }
    // A missing value is `predefinito`, known only at run time.
    T ValoreOppure(const T& predefinito, const ParteIni& parte = {}) const {
        T valore = predefinito;
        VoceIni voce = Voce;
        voce.Formato.DalRecord = true;
        AccessoIni(File(), parte).Leggi(voce, &valore);
        return valore;
    }
    bool Scrivi(const T& valore, const ParteIni& parte = {}) const {
        return ScriviIn(File(), valore, parte);
    }
    bool ScriviIn(const QString& file, const T& valore, const ParteIni& parte = {}) const {
        AccessoIni ini(file, parte);
        ini.Scrivi(*this, valore);
        return ini.Conferma();
    }
    QStringList ChiaviSezione(const ParteIni& parte = {}) const {
        return AccessoIni(File(), parte).ChiaviSezione(Voce);
    }
    bool Elimina(const ParteIni& parte = {}) const {
        AccessoIni ini(File(), parte);
        ini.Elimina(Voce);
        return ini.Conferma();
    }

    PercorsoImpostazioni File;
    VoceIni Voce;
};

template <class T> T AccessoIni::Leggi(const Impostazione<T>& impostazione) const {
    T valore{};
    VoceIni voce = impostazione.Voce;
    voce.Formato.DalRecord = false;
    Leggi(voce, &valore);
    return valore;
}

template <class S> class CampoImpostazioni {
  public:
    template <class T>
    constexpr CampoImpostazioni(const char* sezione, const char* chiave, T S::*membro,
                                typename TipoDiImpostazione<T>::Predefinito predefinito,
                                FormatoIni formato = {})
        : Voce{sezione, chiave, TipoDiImpostazione<T>::Tipo,
               TipoDiImpostazione<T>::Valore(predefinito), formato} {
        Lega(membro);
    }
    // A setting declared on its own (and read or written elsewhere too) as a field of the table.
    template <class T>
    constexpr CampoImpostazioni(const Impostazione<T>& impostazione, T S::*membro)
        : Voce(impostazione.Voce) {
        Lega(membro);
    }

    void* Indirizzo(S& record) const {
        switch (Voce.Tipo) {
        case TipoImpostazione::Testo:
            return &(record.*Membro.Testo);
        case TipoImpostazione::Intero:
            return &(record.*Membro.Intero);
        case TipoImpostazione::Booleano:
            return &(record.*Membro.Booleano);
        case TipoImpostazione::Reale:
            break;
        }
        return &(record.*Membro.Reale);
    }
    const void* Indirizzo(const S& record) const { return Indirizzo(const_cast<S&>(record)); }

    VoceIni Voce;

  private:
    template <class T> constexpr void Lega(T S::*membro) {
        if constexpr (TipoDiImpostazione<T>::Tipo == TipoImpostazione::Testo)
            Membro.Testo = membro;
        else if constexpr (TipoDiImpostazione<T>::Tipo == TipoImpostazione::Intero)
            Membro.Intero = membro;
        else if constexpr (TipoDiImpostazione<T>::Tipo == TipoImpostazione::Booleano)
            Membro.Booleano = membro;
        else
            Membro.Reale = membro;
    }

    union Membri {
        QString S::*Testo;
        int S::*Intero;
        bool S::*Booleano;
        double S::*Reale;
    };
    Membri Membro{};
};

// A table of fields read into `record` (members outside it keep their value) or written from
// it in the table's order, through a file already open: for a file whose path each call
// gives, or whose tables are written between other settings.
template <class S>
void LeggiCampi(const AccessoIni& ini, const CampoImpostazioni<S>* campi, std::size_t numero,
                S& record) {
    for (std::size_t i = 0; i < numero; ++i)
        ini.Leggi(campi[i].Voce, campi[i].Indirizzo(record));
}
template <class S, std::size_t N>
void LeggiCampi(const AccessoIni& ini, const CampoImpostazioni<S> (&campi)[N], S& record) {
    LeggiCampi(ini, campi, N, record);
}
template <class S>
void ScriviCampi(AccessoIni& ini, const CampoImpostazioni<S>* campi, std::size_t numero,
                 const S& record) {
    for (std::size_t i = 0; i < numero; ++i)
        ini.Scrivi(campi[i].Voce, campi[i].Indirizzo(record));
}
template <class S, std::size_t N>
void ScriviCampi(AccessoIni& ini, const CampoImpostazioni<S> (&campi)[N], const S& record) {
    ScriviCampi(ini, campi, N, record);
}

template <class S> class GruppoImpostazioni {
  public:
    template <std::size_t N>
    constexpr GruppoImpostazioni(PercorsoImpostazioni file, const CampoImpostazioni<S> (&campi)[N])
        : File(file), Campi(campi), Numero(N) {}

    // The fields of the table read into `record`; members outside the table keep their value.
    void Leggi(S& record, const ParteIni& parte = {}) const {
        LeggiCampi(AccessoIni(File(), parte), Campi, Numero, record);
    }
    S Leggi(const ParteIni& parte = {}) const {
        S record{};
        Leggi(record, parte);
        return record;
    }
    bool Scrivi(const S& record, const ParteIni& parte = {}) const {
        AccessoIni ini(File(), parte);
        ScriviCampi(ini, Campi, Numero, record);
        return ini.Conferma();
    }

    PercorsoImpostazioni File;
    const CampoImpostazioni<S>* Campi;
    std::size_t Numero;
};
