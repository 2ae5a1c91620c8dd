/*
 * Builds the whole About box in its constructor: the icon on the left, a column of text lines in
 * the middle and the OK button on the right. Nothing is kept in members, since the widgets belong
 * to the dialog and the button is wired straight to accept.
 */
#include "CAboutDialog.h"

#include "Artwork.h"
#include "Product.h"
#include "Version.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("About %1").arg(Product::name));
    setWindowIcon(Artwork::applicationIcon());

    auto* icon = new QLabel(this);
    icon->setPixmap(Artwork::applicationIcon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(6);
    const QString texts[] = {
        tr("%1 v%2").arg(Product::name, QStringLiteral(TALLY_VERSION_SHORT)),
        tr("A viewer for the loadouts of MW2 Mercenaries mech variants."),
        tr("It only reads .mek files and never writes one."),
        tr("Version %1").arg(QStringLiteral(TALLY_VERSION)),
        tr("Free software under the MIT licence."),
    };
    for (const QString& text : texts)
        lines->addWidget(new QLabel(text, this));
    lines->addStretch();

    auto* ok = new QPushButton(tr("OK"), this);
    // The default button answers the Enter key.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 14, 12, 14);
    layout->setHorizontalSpacing(16);
    layout->addWidget(icon, 0, 0);
    layout->addLayout(lines, 0, 1);
    layout->addWidget(ok, 0, 2, Qt::AlignTop);
    // The dialog takes the size its layout asks for and cannot be resized, so longer translated
    // lines widen it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
