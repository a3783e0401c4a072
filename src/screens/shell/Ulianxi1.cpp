/*
 * Builds the contact dialog "联系本软件": a fixed thank-you text above the maker's contact rows and a
 * single 知道了 button that accepts the dialog. The contact rows come from addMakerContacts, shared
 * with the about dialog, and their labels are kept in this dialog's members.
 */
#include "screens/shell/Ulianxi1.h"

#include "screens/shell/Ugy1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Flianxi1::Flianxi1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Flianxi1"));
    setWindowTitle(QStringLiteral("联系本软件"));
    setAccessibleName(windowTitle());

    // Three fixed lines, broken where the program has always broken them.
    LabelThanks = new QLabel(QStringLiteral("感谢使用悦客通软件，我们的发展离不开您的支持。欢\n"
                                            "迎您把软件使用过程中遇到的问题，或改进的意见及时反馈\n"
                                            "给我们。"),
                             this);
    LabelThanks->setObjectName(QStringLiteral("LabelThanks"));
    LabelThanks->setAccessibleName(LabelThanks->text());
    // Only the three hand-placed breaks split the text, so the lines never reflow with the dialog
    // width.
    LabelThanks->setWordWrap(false);

    auto *grid = new QGridLayout;
    // With firstRow left at 0, the contact pairs fill the grid from its top row.
    const MakerContacts contacts = addMakerContacts(grid);
    LabelSite = contacts.site;
    LabelEmail = contacts.email;
    LabelTelephone = contacts.telephone;
    LabelQQ = contacts.qq;

    BitBtn1 = new QPushButton(QStringLiteral("知道了"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(BitBtn1->text());
    BitBtn1->setDefault(true);
    BitBtn1->setMinimumWidth(88);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto *contactBlock = new QHBoxLayout;
    // Indents the contact rows 12 pixels under the thanks text; the grid's stretch of 1 takes the
    // rest of the width.
    contactBlock->addSpacing(12);
    contactBlock->addLayout(grid, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(16);
    layout->addWidget(LabelThanks);
    layout->addLayout(contactBlock);
    layout->addLayout(buttons);
    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab from the button reaches the site label, which setLinkStyle makes focusable, so the site
    // can be opened from the keyboard.
    setTabOrder(BitBtn1, LabelSite);
    BitBtn1->setFocus();
}
