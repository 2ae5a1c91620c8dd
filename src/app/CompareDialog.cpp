#include "CompareDialog.h"

#include "Document.h"
#include "FileDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

CompareDialog::CompareDialog(const QList<Document*>& documents, const Document* current, const QStringList& fileFilters,
                             QWidget* parent)
    : QDialog(parent), m_fileFilters(fileFilters)
{
    setWindowTitle(tr("Compare Variants"));
    auto* form = new QFormLayout(this);

    QList<const Document*> withFiles;
    for (const Document* document : documents)
        if (!document->pathName().isEmpty())
            withFiles << document;
    const qsizetype first = std::max<qsizetype>(0, withFiles.indexOf(current));

    for (int side = 0; side < 2; ++side) {
        auto* box = new QComboBox(this);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumContentsLength(40);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        for (const Document* document : withFiles)
            box->addItem(document->title(), document->pathName());
        // A: the active document; B: the one after it, or none to choose yet.
        const qsizetype index = side == 0 ? first : (withFiles.size() > 1 ? (first + 1) % withFiles.size() : -1);
        box->setCurrentIndex(static_cast<int>(index));
        if (index < 0)
            box->setEditText(QString());
        m_boxes[static_cast<std::size_t>(side)] = box;

        // Keys of their own: Alt+B is B's box, Alt+C compares.
        auto* browse = new QPushButton(side == 0 ? tr("B&rowse...") : tr("Br&owse..."), this);
        browse->setObjectName(side == 0 ? QStringLiteral("browseA") : QStringLiteral("browseB"));
        connect(browse, &QPushButton::clicked, this, [this, side] { this->browse(side); });
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(browse);
        // A label with its box as buddy, so that its key moves there (and no '&' shows).
        auto* label = new QLabel(side == 0 ? tr("Variant &A:") : tr("Variant &B:"), this);
        label->setBuddy(box);
        form->addRow(label, row);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&Compare"));
    // Some desktops' "&Cancel" would share Compare's key; Esc cancels.
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QString CompareDialog::path(int side) const
{
    const QComboBox* box = m_boxes[static_cast<std::size_t>(side)];
    // A listed document shows its title; anything else typed is a path.
    if (box->currentIndex() >= 0 && box->itemText(box->currentIndex()) == box->currentText())
        return box->currentData().toString();
    return box->currentText().trimmed();
}

void CompareDialog::browse(int side)
{
    QFileDialog dialog(this, tr("Open"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(m_fileFilters);
    const QString current = path(side);
    if (!current.isEmpty())
        dialog.setDirectory(QFileInfo(current).absolutePath());
    if (FileDialogs::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QComboBox* box = m_boxes[static_cast<std::size_t>(side)];
    box->setCurrentIndex(-1);
    box->setEditText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}
