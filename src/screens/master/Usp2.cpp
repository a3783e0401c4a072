/*
 * Builds the goods picker as a search panel over the listed columns, made 140 wider so the
 * category tree fits. Three opener marks map columns of the chosen row to opener fields. tjcg and
 * tjrk both fill lb, txm, ppgg and dw, but tjcg takes price column jj into Edit7 while tjrk takes
 * kcjg. xgkc2 fills only txm, ppgg and dw, into Edit5 to Edit7.
 */
#include "screens/master/Usp2.h"

#include "screens/master/GoodsSearchPanel.h"

Fsp2::Fsp2(PickTarget *opener, const QString &mark, QWidget *parent)
    : PickerDialog(QStringLiteral("选择商品资料"), opener, mark, parent)
{
    setObjectName(QStringLiteral("Fsp2"));
    goods_ = new GoodsSearchPanel({QStringLiteral("txm"), QStringLiteral("ppgg"), QStringLiteral("dw"),
                                   QStringLiteral("kcsl"), QStringLiteral("jj"), QStringLiteral("kcjg"),
                                   QStringLiteral("ms"), QStringLiteral("ztbj"), QStringLiteral("lb")},
                                  this);
    setPanel(goods_);
    setAddCaption(QStringLiteral("新增商品资料"));
    resize(width() + 140, height());  // room for the tree
    const QString lb = QStringLiteral("lb"), txm = QStringLiteral("txm"),
                  ppgg = QStringLiteral("ppgg"), dw = QStringLiteral("dw");
    // In each pair the key is an opener field name and the value is a column of the chosen row.
    addMark(QStringLiteral("tjcg"), {{lb, lb},
                                     {QStringLiteral("Edit4"), txm},
                                     {QStringLiteral("Edit5"), ppgg},
                                     {QStringLiteral("Edit6"), dw},
                                     {QStringLiteral("Edit7"), QStringLiteral("jj")}});
    addMark(QStringLiteral("tjrk"), {{lb, lb},
                                     {QStringLiteral("Edit4"), txm},
                                     {QStringLiteral("Edit5"), ppgg},
                                     {QStringLiteral("Edit6"), dw},
                                     {QStringLiteral("Edit7"), QStringLiteral("kcjg")}});
    addMark(QStringLiteral("xgkc2"), {{QStringLiteral("Edit5"), txm},
                                      {QStringLiteral("Edit6"), ppgg},
                                      {QStringLiteral("Edit7"), dw}});
    // The purchase and conversion code fields skipped their lookup while the picker filled them.
    resetSaoOnClose({QStringLiteral("tjcg"), QStringLiteral("xgkc2")});
}
