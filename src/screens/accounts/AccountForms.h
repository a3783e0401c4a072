#pragma once
// Small pieces the top-up and redemption dialogs share.
#include <QString>
#include <functional>

class QFormLayout;
class QLineEdit;
class QToolButton;
class QWidget;
struct PostResult;

namespace AccountForms {

// Puts a "…" button (tip and accessible name `hint`) behind a field already in the form, and
// optionally a further read-only text beside it; the button runs `open`.
QToolButton *addPickButton(QFormLayout *form, QLineEdit *field, const QString &hint,
                           std::function<void()> open, QWidget *beside = nullptr);

// A read-only text that is not on the Enter path (names, balances looked up for the operator).
QLineEdit *readOnlyText(QWidget *parent, const QString &objectName, const QString &accessibleName);

// Shows a refusal and puts the focus on the control whose object name the posting named.
void showRefusal(const PostResult &result, QWidget *dialog,
                 const std::function<QWidget *(const QString &field)> &controlOf);

}  // namespace AccountForms
