#include "FileOrFolderDialog.h"

#include "FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// The file-open dialog that also takes a folder: a folder typed or selected and confirmed is
// the answer, where the plain dialog would step into it; a double-click still steps in. So an
// empty folder can be chosen too.
class FileOrFolderDialog : public QFileDialog {
public:
    FileOrFolderDialog(QWidget* parent, const QString& title, const QString& start) : QFileDialog(parent, title, start)
    {
        setObjectName(QStringLiteral("VariantTreeDirectoryDialog"));
        setFileMode(ExistingFile);      // no filter: every file is listed
        setOption(DontUseNativeDialog); // a native dialog would not let accept() see folders
        setLabelText(FileName, tr("File or folder:"));
    }

    QString chosen() const { return m_chosen; }

    void accept() override
    {
        const QStringList selected = selectedFiles();
        if (selected.size() == 1 && QFileInfo(selected.first()).isDir()) {
            m_chosen = selected.first();
            done(Accepted);
            return;
        }
        QFileDialog::accept();
        if (result() == Accepted && !selectedFiles().isEmpty())
            m_chosen = selectedFiles().first();
    }

private:
    QString m_chosen;
};

} // namespace

PickFileDialog filePickerDialog()
{
    return [](QWidget* parent, const QString& title, const QString& startDirectory) {
        // The placeholder is no directory: the dialog then starts where the program runs.
        const QString start = QFileInfo(startDirectory).isDir() ? startDirectory : QString();
        FileOrFolderDialog dialog(parent, title, start);
        return FileDialogs::exec(dialog) == QDialog::Accepted ? dialog.chosen() : QString();
    };
}
