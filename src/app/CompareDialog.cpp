// The core's headers first: Qt's keyword macros would swallow the record's `slots`.
#include "Compare.h"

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

    m_documents = withFiles;
    m_pForm = form;
    // A: the active document; B: the one after it, or none to choose yet.
    newSide(withFiles, first);
    newSide(withFiles, withFiles.size() > 1 ? (first + 1) % withFiles.size() : -1);

    m_pAdd = new QPushButton(tr("A&dd Variant"), this);
    m_pAdd->setObjectName(QStringLiteral("addVariant"));
    connect(m_pAdd, &QPushButton::clicked, this, &CompareDialog::addSide);
    form->addRow(QString(), m_pAdd);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&Compare"));
    // Some desktops' "&Cancel" would share Compare's key; Esc cancels.
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QComboBox* CompareDialog::newSide(const QList<const Document*>& documents, qsizetype index)
{
    const int side = int(m_boxes.size());
    auto* box = new QComboBox(this);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(40);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (const Document* document : documents)
        box->addItem(document->title(), document->pathName());
    box->setCurrentIndex(static_cast<int>(index));
    if (index < 0)
        box->setEditText(QString());
    m_boxes << box;

    // Keys of their own for A and B: Alt+B is B's box, Alt+C compares.
    auto* browse = new QPushButton(side == 0 ? tr("B&rowse...") : side == 1 ? tr("Br&owse...") : tr("Browse..."), this);
    browse->setObjectName(QStringLiteral("browse%1").arg(QChar(u'A' + side)));
    connect(browse, &QPushButton::clicked, this, [this, side] { this->browse(side); });
    auto* row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(browse);
    // A label with its box as buddy, so that its key moves there (and no '&' shows).
    auto* label = new QLabel(side == 0   ? tr("Variant &A:")
                             : side == 1 ? tr("Variant &B:")
                                         : tr("Variant %1:").arg(QChar(u'A' + side)),
                             this);
    label->setBuddy(box);
    // Below the sides there are, above Add Variant and the buttons.
    m_pForm->insertRow(side, label, row);
    return box;
}

void CompareDialog::addSide()
{
    if (m_boxes.size() >= qsizetype(kMostCompared))
        return;
    newSide(m_documents, -1)->setFocus();
    m_pAdd->setEnabled(m_boxes.size() < qsizetype(kMostCompared));
}

QStringList CompareDialog::paths() const
{
    QStringList chosen;
    for (int side = 0; side < sideCount(); ++side)
        if (!path(side).isEmpty())
            chosen << path(side);
    return chosen;
}

QString CompareDialog::path(int side) const
{
    const QComboBox* box = m_boxes.value(side);
    if (!box)
        return QString();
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
    QComboBox* box = m_boxes[side];
    box->setCurrentIndex(-1);
    box->setEditText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}
