#include "forms/DialoghiFileQt.h"

#include "platform/Traduzione.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QIdentityProxyModel>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QTreeView>

namespace {

// Whether the MIME database names the type in Italian: its entry in the system's database says
// so; a type found in no entry there comes from Qt's own database, which carries every
// language. Asked from the dialogs only, on the GUI thread.
bool CommentoItaliano(const QMimeType& tipo) {
    static QHash<QString, bool> noti;
    if (const auto trovato = noti.constFind(tipo.name()); trovato != noti.cend())
        return *trovato;
    bool italiano = true;
    const QString voce =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, "mime/" + tipo.name() + ".xml");
    if (QFile file(voce); !voce.isEmpty() && file.open(QIODevice::ReadOnly))
        italiano = file.readAll().contains(R"(xml:lang="it")");
    noti.insert(tipo.name(), italiano);
    return italiano;
}

// The file list of Qt's dialog with its sizes, kinds and dates in the program's language,
// where Qt writes them in the system's.
class ModelloFileItaliano : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& indice, int ruolo) const override {
        const auto* file = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!file || ruolo != Qt::DisplayRole || indice.column() < Dimensione)
            return QIdentityProxyModel::data(indice, ruolo);
        const QModelIndex origine = mapToSource(indice);
        const QLocale lingua = LinguaProgramma();
        switch (indice.column()) {
        case Dimensione:
            return file->isDir(origine) ? QString() : lingua.formattedDataSize(file->size(origine));
        case Tipo:
            return file->isDir(origine) ? QIdentityProxyModel::data(indice, ruolo)
                                        : TipoFileItaliano(file->fileInfo(origine));
        case Data:
            return lingua.toString(file->lastModified(origine), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(indice, ruolo);
        }
    }

  private:
    // The columns of the file system model.
    enum { Dimensione = 1, Tipo = 2, Data = 3 };
};

} // namespace

QLocale LinguaProgramma() {
    return QLocale(QLocale::Italian, QLocale::Italy);
}

QString TipoFileItaliano(const QFileInfo& file) {
    const QMimeType tipo = QMimeDatabase().mimeTypeForFile(file);
    if (!tipo.isDefault() && CommentoItaliano(tipo))
        return tipo.comment();
    const QString estensione = file.suffix().toUpper();
    return estensione.isEmpty() ? tipo.comment() : Traduci("File") + ' ' + estensione;
}

void PreparaDialogoFile(QFileDialog& dialogo) {
    // The desktop's dialog would follow the system's language: Qt's shows the program's.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setProxyModel(new ModelloFileItaliano(&dialogo));
    // Sizes, kinds and dates whole once a folder is read.
    auto* file = dialogo.findChild<QFileSystemModel*>();
    auto* vista = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!file || !vista)
        return;
    QObject::connect(file, &QFileSystemModel::directoryLoaded, vista, [vista] {
        for (int colonna = 1; colonna < vista->model()->columnCount(vista->rootIndex()); ++colonna)
            vista->resizeColumnToContents(colonna);
    });
}
