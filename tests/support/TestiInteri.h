#pragma once
// Every window a test opens is looked at as the user would see it at the default font: a
// label, button or box whose text is wider than the room the layout gave it shows the text cut,
// and the test that opened the window fails naming the window and the text.
#include <QStringList>

class QObject;
class QTableView;

// The texts a grid shows cut: the titles of its columns in bold, as the header draws the current
// column's, and the values of one word (a name, a date, a number) of its first 50 rows, in
// columns narrower than them. Windows are looked at for every grid, a table widget's or one
// over a job's table.
QStringList ColonneTagliate(const QTableView* griglia);

// Installs the watcher on the application for the whole run.
void ControllaTestiInteri(QObject* applicazione);

// While it lives, windows are not looked at: a test that narrows columns as a user may, to see
// the widths come back, shows them cut on purpose.
class TagliVoluti {
  public:
    TagliVoluti();
    ~TagliVoluti();
    TagliVoluti(const TagliVoluti&) = delete;
    TagliVoluti& operator=(const TagliVoluti&) = delete;
};
