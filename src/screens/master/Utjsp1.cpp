#include "screens/master/Utjsp1.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Db.h"
#include "data/Messages.h"
#include "screens/master/GoodsPicture.h"
#include "screens/master/Udw1.h"
#include "screens/master/Ulb1.h"

#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

Ftjsp1::FileChooser &fileChooser()
{
    static Ftjsp1::FileChooser chooser;
    return chooser;
}

const QString noCode = QStringLiteral("无");

}  // namespace

void Ftjsp1::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

Ftjsp1::Ftjsp1(Mode mode, const QString &caption, QWidget *parent)
    : EditDialog(DM1().AQsp1, mode, caption, parent)
{
    setObjectName(QStringLiteral("Ftjsp1"));
    Edit1 = addText(QStringLiteral("类别"), QStringLiteral("Edit1"));
    Edit2 = addText(QStringLiteral("商品名称"), QStringLiteral("Edit2"));
    Edit3 = addText(QStringLiteral("商品编码"), QStringLiteral("Edit3"));
    Edit4 = addText(QStringLiteral("计量单位"), QStringLiteral("Edit4"));
    Edit5 = addNumber(QStringLiteral("采购单价"), QStringLiteral("Edit5"));
    Edit6 = addNumber(QStringLiteral("销售单价"), QStringLiteral("Edit6"));
    Edit7 = addNumber(QStringLiteral("数量提成"), QStringLiteral("Edit7"));
    Edit8 = addNumber(QStringLiteral("金额提成"), QStringLiteral("Edit8"));
    Edit9 = addNumber(QStringLiteral("库存数量"), QStringLiteral("Edit9"));
    Edit10 = addNumber(QStringLiteral("库存单价"), QStringLiteral("Edit10"));
    Edit11 = addNumber(QStringLiteral("积分基数"), QStringLiteral("Edit11"));
    Edit12 = addText(QStringLiteral("描述"), QStringLiteral("Edit12"));
    Edit13 = addText(QStringLiteral("备注图片"), QStringLiteral("Edit13"));

    // Category and unit come only from their lists, so that goods name them as those lists do.
    Edit1->setReadOnly(true);
    Edit4->setReadOnly(true);
    withButton(Edit1, SpeedButton1, QStringLiteral("选择商品类别"));
    withButton(Edit4, SpeedButton2, QStringLiteral("选择计量单位"));
    withButton(Edit13, SpeedButton3, QStringLiteral("选择对应图片"));
    connect(SpeedButton1, &QToolButton::clicked, this, &Ftjsp1::chooseCategory);
    connect(SpeedButton2, &QToolButton::clicked, this, &Ftjsp1::chooseUnit);
    connect(SpeedButton3, &QToolButton::clicked, this, &Ftjsp1::choosePicture);
    setEnterAction(Edit1, [this] {
        if (!Edit1->text().trimmed().isEmpty())
            return false;
        chooseCategory();
        return true;
    });
    setEnterAction(Edit4, [this] {
        if (!Edit4->text().trimmed().isEmpty())
            return false;
        chooseUnit();
        return true;
    });

    // The points base explains itself beside the field.
    {
        int row = -1;
        QFormLayout::ItemRole role;
        form()->getWidgetPosition(Edit11, &row, &role);
        form()->removeWidget(Edit11);
        auto *box = new QWidget(this);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(Edit11);
        auto *hint = new QLabel(QStringLiteral("1元积几分，10元积1分，填写0.1"), box);
        hint->setObjectName(QStringLiteral("Label14"));
        hint->setStyleSheet(QStringLiteral("color:#c0392b;"));
        h->addWidget(hint);
        form()->setWidget(row, QFormLayout::FieldRole, box);
    }
    for (QLineEdit *number : std::as_const(numberFields_)) {
        number->setMinimumWidth(120);
        number->setMaximumWidth(120);
        number->setAlignment(Qt::AlignRight);
    }

    // A goods item always has a code; "无" stands for none.
    connect(Edit3, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.trimmed().isEmpty()) {
            Edit3->setText(noCode);
            Edit3->selectAll();
        }
    });
    Edit3->setText(noCode);

    Image1 = new GoodsPicture(this);
    Image1->setFixedSize(220, 260);
    connect(Edit13, &QLineEdit::textChanged, Image1, &GoodsPicture::setPath);

    // The picture stands at the right of the fields.
    outer()->removeItem(form());
    form()->setParent(nullptr);
    auto *columns = new QHBoxLayout;  // no spacing of its own: the form would inherit it
    columns->addLayout(form(), 1);
    columns->addSpacing(16);
    auto *pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(Image1);
    pictureColumn->addStretch();
    columns->addLayout(pictureColumn);
    outer()->insertLayout(0, columns);

    // Everything but the code stays filled for the next item of a series.
    const struct {
        QLineEdit *field;
        const char *column;
    } columnsOfFields[] = {
        {Edit1, "lb"}, {Edit2, "ppgg"}, {Edit3, "txm"}, {Edit4, "dw"}, {Edit5, "jj"},
        {Edit6, "xj"}, {Edit7, "slt"}, {Edit8, "jet"}, {Edit9, "kcsl"}, {Edit10, "kcjg"},
        {Edit11, "jfjs"}, {Edit12, "ms"}, {Edit13, "bz"},
    };
    for (const auto &b : columnsOfFields)
        bind(b.field, QString::fromLatin1(b.column), b.field != Edit3);
    loadCurrentRow();
}

QWidget *Ftjsp1::withButton(QLineEdit *edit, QToolButton *&button, const QString &hint)
{
    int row = -1;
    QFormLayout::ItemRole role;
    form()->getWidgetPosition(edit, &row, &role);
    form()->removeWidget(edit);
    auto *box = new QWidget(this);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(edit, 1);
    button = new QToolButton(box);
    button->setText(QStringLiteral("…"));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(edit->sizeHint().height(), edit->sizeHint().height());
    h->addWidget(button);
    form()->setWidget(row, QFormLayout::FieldRole, box);
    return box;
}

void Ftjsp1::chooseCategory()
{
    Flb1 dialog(this);
    dialog.exec();
}

void Ftjsp1::chooseUnit()
{
    Fdw1 dialog(this);
    dialog.xzbj->setText(QStringLiteral("tjsp"));
    dialog.exec();
}

void Ftjsp1::choosePicture()
{
    QString path;
    if (fileChooser()) {
        path = fileChooser()(this);
    } else {
        path = QFileDialog::getOpenFileName(this, QStringLiteral("选择对应图片"), QString(),
                                            QStringLiteral("图像文件 (*.jpg *.jpeg *.bmp *.gif)"));
    }
    if (!path.isEmpty())
        Edit13->setText(path);
}

bool Ftjsp1::validate()
{
    const struct {
        QLineEdit *field;
        const char16_t *message;
    } required[] = {
        {Edit1, u"类别不可为空！"},
        {Edit2, u"品名规格型号不可为空！"},
        {Edit4, u"计量单位不可为空！"},
    };
    for (const auto &r : required) {
        if (r.field->text().trimmed().isEmpty()) {
            Messages::info(QString::fromUtf16(r.message), this);
            r.field->setFocus();
            return false;
        }
    }
    return true;
}

bool Ftjsp1::isUnique()
{
    const QVariant found = DM1().ADOC1.scalar(
        Sql(QStringLiteral("select ppgg from sp where ppgg=? and txm=? and dw=?"),
            {Edit2->text().trimmed(), Edit3->text().trimmed(), Edit4->text().trimmed()}));
    if (!found.isValid())
        return true;
    Messages::warning(QStringLiteral("商品不可重复！"), this);
    Edit3->setFocus();
    return false;
}

void Ftjsp1::writeExtra(Dataset &ds)
{
    const Decimal amount =
        (Decimal::parseOrZero(Edit9->text()) * Decimal::parseOrZero(Edit10->text())).round2();
    ds.setValue(QStringLiteral("kcje"), amount);
    if (adding())
        ds.setValue(QStringLiteral("ztbj"), QStringLiteral("打折"));
}

void Ftjsp1::clearForNext()
{
    // The next item usually shares category, unit, prices and the rest; only the code is new.
    Edit3->clear();
    Edit2->setFocus();
}

bool Ftjsp1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Edit1) {
            chooseCategory();
            return true;
        }
        if (watched == Edit4) {
            chooseUnit();
            return true;
        }
    }
    return EditDialog::eventFilter(watched, event);
}
