#pragma once
// The add/modify dialog of each table, registered by the table's name, so that whoever offers
// "新增" on a table (its list screen, its picker, a pick list) opens the same dialog without
// knowing the screen module it lives in.
//
//   TableDialogs::add(QStringLiteral("ghs"), [](const TableDialogs::Call &call) {
//       Ftjghs1 dialog(call.mode, call.parent);
//       dialog.exec();
//   });
//   ...
//   TableDialogs::open(QStringLiteral("ghs"), {EditDialog::Mode::Add, {}, this, true});
#include "widgets/EditDialog.h"

#include <functional>

namespace TableDialogs {

struct Call {
    EditDialog::Mode mode = EditDialog::Mode::Add;
    QString caption;         // empty: the dialog's own caption for the mode
    QWidget *parent = nullptr;
    bool fromPicker = false;  // opened by a picker's "新增" (a few dialogs differ there)
};
using Opener = std::function<void(const Call &call)>;

// Registers (or replaces) the dialog of `table`.
void add(const QString &table, Opener opener);
bool has(const QString &table);
// Runs the dialog of `table` modally; false when the table has none.
bool open(const QString &table, const Call &call);

}  // namespace TableDialogs
