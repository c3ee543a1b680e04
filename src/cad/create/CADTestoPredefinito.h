#pragma once
// Predefined texts: the list of titles the user keeps in the program folder, the title and
// height that the predefined-text window prepares from a paper height and a drawing scale,
// and the step of command 13 that places the prepared title at a clicked or typed point.
#include <QString>
#include <QStringList>
#include <optional>

// The title list file of the program folder.
inline const QString FileTitoli = QStringLiteral("Nb_Tito.txt");
// The drawing scales the window offers, "1:" and the number, in order.
inline const QStringList ScaleTestoPredefinito = {
    QStringLiteral("50"),   QStringLiteral("100"),  QStringLiteral("200"),
    QStringLiteral("250"),  QStringLiteral("500"),  QStringLiteral("1000"),
    QStringLiteral("2000"), QStringLiteral("4000"), QStringLiteral("5000")};
// Command code of the placement step.
constexpr int ComandoTestoPredefinito = 13;

// The titles of `nomeFile` (a name in the program folder), one per line, in order; none
// when the file does not exist.
std::optional<QStringList> LeggiTitoli(const QString& nomeFile);
// Writes the titles in place of the file, whole; false when it cannot (the old file stays).
bool SalvaTitoli(const QString& nomeFile, const QStringList& titoli);

// The world height of a text `millimetri` high on paper at the scale of `indiceScala` in
// ScaleTestoPredefinito, the length taken along the user X axis: 2 mm at 1:500 is 1.
double AltezzaTestoPredefinito(double millimetri, int indiceScala);
// The title with, when asked, " - Sc. 1/" and the scale.
QString TitoloTestoPredefinito(const QString& titolo, int indiceScala, bool fattoreScala);

// Keeps the title and height (world units) to place and starts command 13: the command in
// progress is cancelled, "TESTO: Inserire il punto iniziale" with the coordinate suffix is
// printed and the command line takes the focus.
void PreparaTestoPredefinito(const QString& titolo, double altezza);
// The title and height prepared last.
// A hook for the tests, which read the prepared title through it.
QString TitoloPreparato();
double AltezzaPreparata();

// Step handlers of command 13. A left click (with object snap) or a typed point places the
// prepared title there: the prepared height up the user Y axis, turned as the user system,
// in the current text style, layer and colour, one undo operation of code 13; the command
// then ends. A typed text that is not a point is asked again; the right button or Esc
// cancels.
void ComandoTestoPredefinitoMouseDown(int x, int y, int pulsante);
void ComandoTestoPredefinitoKeyDown(int tasto, const QString& rigaComando);
