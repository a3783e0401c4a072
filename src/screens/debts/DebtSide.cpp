/*
 * Maps a side to its shared datasets and its screen words. Receivables use AQysfx1 and AQskfx1;
 * payables use AQyffx1 and AQfkfx1. Each Texts is built once, on the first call, and returned by
 * reference.
 */
#include "screens/debts/DebtSide.h"

#include "data/DataModule.h"

namespace DebtSide {

Dataset &debts(Book book) { return customers(book) ? DM1().AQysfx1 : DM1().AQyffx1; }

Dataset &repayments(Book book) { return customers(book) ? DM1().AQskfx1 : DM1().AQfkfx1; }

const Texts &texts(Book book)
{
    // The strings are assigned to the Texts members in declaration order, so their order here must
    // follow the struct. For example, the third, 应收金额, becomes debtAmount and the last becomes
    // billCaption.
    static const Texts customer{
        QStringLiteral("顾客欠款（销售应收）"),
        QStringLiteral("顾客还款（销售收款）"),
        QStringLiteral("应收金额"),
        QStringLiteral("收款金额"),
        QStringLiteral("应收款"),
        QStringLiteral("新增顾客欠款"),
        QStringLiteral("修改应收款"),
        QStringLiteral("新增顾客还款"),
        QStringLiteral("修改收款"),
        QStringLiteral("应收金额不可为零！"),
        QStringLiteral("本次收款不可为零！"),
        QStringLiteral("应收款为零，无须支付！"),
        QStringLiteral("销售应收明细"),
        QStringLiteral("销售收款明细"),
        QStringLiteral("选择欠款帐单（跟顾客之间）"),
    };
    static const Texts supplier{
        QStringLiteral("本店欠款（采购应付）"),
        QStringLiteral("本店还款（采购付款）"),
        QStringLiteral("应付金额"),
        QStringLiteral("付款金额"),
        QStringLiteral("应付款"),
        QStringLiteral("新增本店欠款"),
        QStringLiteral("修改应付款"),
        QStringLiteral("新增本店还款"),
        QStringLiteral("修改付款"),
        QStringLiteral("应付金额不可为零！"),
        QStringLiteral("本次付款不可为零！"),
        QStringLiteral("应付款为零，无须支付！"),
        QStringLiteral("采购应付明细"),
        QStringLiteral("采购付款明细"),
        QStringLiteral("选择欠款帐单（跟厂商之间）"),
    };
    // Any book other than Receivables gets the supplier words.
    return customers(book) ? customer : supplier;
}

}  // namespace DebtSide
