#pragma once
// The fonts installed on the system, as the system itself lists and chooses them (fontconfig,
// whose own list Qt's text drawing shares). Its headers stay in the one file that asks it.
#include <QString>

#include <optional>
#include <vector>

struct FonteInstallata {
    QString Famiglia;
    QString Stile;
    QString File; // full path; empty when only Qt could list the face
};

// Every installed scalable TrueType face with its file, as `fc-list` gives them: each face's
// first family and style. Without a fontconfig configuration, the families and styles Qt
// knows, without files.
std::vector<FonteInstallata> ElencaFontiInstallate();

// The face the system draws for a family of that weight and slant: fontconfig's best match,
// with the system's own substitutes (Arial gives Liberation Sans where that is installed) and
// its default sans for a family it does not know.
struct FonteScelta {
    QString Famiglia;
    QString File;
    bool Ripiego = false; // the family is unknown: the system's default face stands in
};
// nullopt when fontconfig has no configuration or no font at all.
std::optional<FonteScelta> ScegliFonteInstallata(const QString& famiglia, bool grassetto,
                                                 bool corsivo);
