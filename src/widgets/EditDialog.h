#pragma once
// The base of the add/modify dialogs. The opener gives the mode ("新增" or "修改"): it stands in
// the hidden text ST1, the caption is the opener's. In "新增" each save appends a row and the
// dialog stays open for the next entry; in "修改" the save writes the current row and closes.
// Fields bound to columns are filled from the current row and written back on saving.
#include "widgets/FormDialog.h"

class Dataset;
class QLabel;

class EditDialog : public FormDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Modify };

    EditDialog(Dataset &dataset, Mode mode, const QString &caption, QWidget *parent = nullptr);

    Mode mode() const { return mode_; }
    bool adding() const { return mode_ == Mode::Add; }
    Dataset &dataset() const { return ds_; }
    QLabel *ST1;

    void save() { mainAction(); }

protected:
    // Binds a field to a column. keepForNext: the field keeps its value for the next entry.
    void bind(QWidget *field, const QString &column, bool keepForNext = false);
    // Fills the bound fields from the current row (the modify mode calls it on construction
    // of the derived dialog, through loadCurrentRow()).
    void loadCurrentRow();

    // Checks before saving: show the message, focus the field and return false.
    virtual bool validate() { return true; }
    // The duplicate test of the add mode.
    virtual bool isUnique() { return true; }
    // Columns that are computed rather than typed.
    virtual void writeExtra(Dataset &) {}
    // After a save in add mode: fields emptied (numbers "0") except those kept.
    virtual void clearForNext();

    void mainAction() override;
    void showEvent(QShowEvent *event) override;

    struct Binding {
        QWidget *field;
        QString column;
        bool keep;
    };
    QList<Binding> bindings_;

private:
    Dataset &ds_;
    Mode mode_;
};
