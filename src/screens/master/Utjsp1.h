#pragma once
// Ftjsp1, the goods dialog: adds goods items one after another ("新增", the dialog stays open
// and keeps what the next item will probably share) or modifies the current item ("修改").
// An item is known everywhere by its name, code and unit together, so that triple must be new
// when adding. The stock amount is always the stock quantity times the stock price.
#include "widgets/EditDialog.h"

class GoodsPicture;
class QLineEdit;
class QToolButton;

class Ftjsp1 : public EditDialog {
    Q_OBJECT
public:
    // caption: "新增商品资料" / "修改商品资料" (the goods picker of the ticket says "新增商品名称").
    Ftjsp1(Mode mode, const QString &caption, QWidget *parent = nullptr);

    QLineEdit *Edit1;   // 类别 (chosen in the category dialog)
    QLineEdit *Edit2;   // 商品名称
    QLineEdit *Edit3;   // 商品编码 ("无" when empty)
    QLineEdit *Edit4;   // 计量单位 (chosen in the unit dialog)
    QLineEdit *Edit5;   // 采购单价
    QLineEdit *Edit6;   // 销售单价
    QLineEdit *Edit7;   // 数量提成
    QLineEdit *Edit8;   // 金额提成
    QLineEdit *Edit9;   // 库存数量
    QLineEdit *Edit10;  // 库存单价
    QLineEdit *Edit11;  // 积分基数
    QLineEdit *Edit12;  // 描述
    QLineEdit *Edit13;  // 备注图片 (picture path)
    QToolButton *SpeedButton1;  // 选择商品类别
    QToolButton *SpeedButton2;  // 选择计量单位
    QToolButton *SpeedButton3;  // 选择对应图片
    GoodsPicture *Image1;

    void chooseCategory();
    void chooseUnit();
    void choosePicture();

    // The file dialog behind "选择对应图片"; tests replace it (an empty chooser restores it).
    using FileChooser = std::function<QString(QWidget *parent)>;
    static void setFileChooser(FileChooser chooser);

protected:
    void writeExtra(Dataset &ds) override;
};
