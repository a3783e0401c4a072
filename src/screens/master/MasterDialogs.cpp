/*
 * Fills the TableDialogs registry with one handler per master table key. Each handler builds that
 * table's edit dialog from the call's mode, parent and, for some keys, caption, then runs it
 * modally. registerAll must run before any TableDialogs lookup of these keys. A static flag makes
 * later calls return at once, so every picker can call it when it is built.
 */
#include "screens/master/MasterDialogs.h"

#include "screens/master/Utjghs1.h"
#include "screens/master/Utjkh1.h"
#include "screens/master/Utjrklx1.h"
#include "screens/master/Utjsp1.h"
#include "screens/master/Utjszxm1.h"
#include "screens/master/Utjyg1.h"
#include "screens/master/Utjzp1.h"
#include "widgets/TableDialogs.h"

namespace {

// The caller's caption wins; only an empty one falls back to the add or the modify text, chosen by
// mode. For example, an empty caption in Modify mode gives the second literal.
QString captionFor(const TableDialogs::Call &call, const char16_t *add, const char16_t *modify)
{
    if (!call.caption.isEmpty())
        return call.caption;
    return QString::fromUtf16(call.mode == EditDialog::Mode::Add ? add : modify);
}

}  // namespace

void MasterDialogs::registerAll()
{
    // The flag is a function-local static, so this function adds each key once per process however
    // many screens call it.
    static bool done = false;
    if (done)
        return;
    done = true;
    using Call = TableDialogs::Call;
    TableDialogs::add(QStringLiteral("kh"), [](const Call &call) {
        Ftjkh1 dialog(call.mode, captionFor(call, u"新增会员资料", u"修改会员资料"), call.parent);
        // A member added while picking gets no level by default: the counter chooses one.
        if (call.fromPicker)
            dialog.setLevel({}, QStringLiteral("1"));
        dialog.exec();
    });
    TableDialogs::add(QStringLiteral("sp"), [](const Call &call) {
        Ftjsp1 dialog(call.mode, captionFor(call, u"新增商品资料", u"修改商品资料"), call.parent);
        dialog.exec();
    });
    TableDialogs::add(QStringLiteral("yg"), [](const Call &call) {
        Ftjyg1 dialog(call.mode, call.parent);
        dialog.exec();
    });
    TableDialogs::add(QStringLiteral("ghs"), [](const Call &call) {
        Ftjghs1 dialog(call.mode, call.parent);
        dialog.exec();
    });
    TableDialogs::add(QStringLiteral("zp"), [](const Call &call) {
        Ftjzp1 dialog(call.mode, call.parent);
        dialog.exec();
    });
    // The two small lists only ever add.
    TableDialogs::add(QStringLiteral("szxm"), [](const Call &call) {
        Ftjszxm1 dialog(call.parent);
        dialog.exec();
    });
    // This dialog has no mode, so both caption fallbacks are the same add text.
    TableDialogs::add(QStringLiteral("rklx"), [](const Call &call) {
        Ftjrklx1 dialog(captionFor(call, u"新增异动原因", u"新增异动原因"),
                        QStringLiteral("异动原因"), call.parent);
        dialog.exec();
    });
}
