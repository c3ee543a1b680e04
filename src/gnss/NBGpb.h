#pragma once
// GPB recordings (the data files of the other maker's post-processor): their epochs read one
// by one through a buffer, the mean position and time span of a recording, and the rewrite
// that marks each epoch kinematic or static from the marks of the recording's station file.
//
// Two layouts, told by the first byte: "$" a 512-byte header, then records whose 6-byte
// header holds their length (bytes 4-5) and a check sum (bytes 6-7) of bytes 8 on; any other
// first byte a 202-byte header, then fixed 68-byte records each followed by 44 bytes per
// satellite. Lengths come from the file: a length that cannot be, or a record cut by the end
// of the file, ends the reading there.
#include <QString>

#include <functional>
#include <vector>

// One epoch of a GPB recording as the mean and the marks read it.
struct EpocaGpb {
    int Satelliti = 0; // the old layout's count; the "$" layout does not use it
    int Stato = 0;     // bit 1 (value 2) set: kinematic
    double Latitudine = 0, Longitudine = 0; // degrees
    double Quota = 0;                       // ellipsoidal, metres
    double TempoMarca = 0;                  // seconds, compared with the marks
    double TempoEpoca = 0;                  // seconds, the time span
    bool Dollaro = false;                   // the "$" layout
};

// Reads the epochs of `percorso` in file order; false when the file cannot be opened. With
// `completo` false when the reading ended at a length that cannot be or a cut record.
bool LeggiEpocheGpb(const QString& percorso, const std::function<void(const EpocaGpb&)>& ognuna,
                    bool* completo = nullptr);

// `tempo`, seconds of the GPS week, moved by whole weeks to within half a week of
// `riferimento`: the seconds of the week start again from 0 at Saturday's midnight, and a time
// so moved counts on from the reference across that change. A time or reference that is no
// number leaves the time as it is.
double TempoSettimanaVicino(double tempo, double riferimento);

// The mean position and the time span of a recording; the times count on from the first
// epoch's across a change of week, so the last may be above 604800.
struct MediaGpb {
    double Latitudine = 0, Longitudine = 0, Quota = 0;
    double PrimoTempo = 0, UltimoTempo = 0;
};

// The mean of the valid epochs (latitude, longitude or height not 0; in the old layout more
// than 3 satellites); the first time is the epoch time of the last epoch read before the
// second valid one, the last time that of the last epoch. A missing file or one without a
// valid epoch is told and gives false.
bool CalcolaPosizioneMediaGpb(const QString& percorso, MediaGpb& media);

// A mark of the station file: from `Tempo` (whole seconds) on, epochs are kinematic or static.
struct MarcaCinematica {
    int Tempo = 0;
    bool Cinematica = false;
};
// The marks of a station file's lines in order: an ID: "KINEMATIC_MARK" or "STATIC_MARK" line
// opens a mark, the first "GTIM:" on that line or a later one gives its time.
std::vector<MarcaCinematica> LeggiMarcheCinematiche(const QStringList& righe);

// Rewrites the GPB `percorso` with every epoch marked by the last mark at or before its
// mark time (rounded to a whole second; epochs before the first mark are static; epochs and
// marks counted on across a change of week, the marks from the first epoch's) and the
// check sums of the "$" layout made again; the old file stays as `percorso` with extension
// ".OLD". False when the file was rewritten; true when it was left as it was, told: the GPB
// or its station file missing, the GPB cut short or damaged, the ".OLD" name taken.
bool ImpostaMarcheCinematicheGpb(const QString& percorso);
