#pragma once
// Fdr1, the spreadsheet import of master data: the template for the table, the source
// workbook (.xls or .xlsx), and the rows of its sheet "Sheet1" copied into the table in one
// transaction. The result names how many rows were added and skipped, or why nothing was.
#include <QDialog>
#include <functional>

class ListScreen;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace MasterImport {
struct Target;
}

class Fdr1 : public QDialog {
    Q_OBJECT
public:
    // The dialog for a table mark ("ghs", "kh", "sp", "zp"). With any other mark it shows no
    // template and every import fails.
    explicit Fdr1(const QString &mark, QWidget *parent = nullptr);

    QLabel *ST;                 // the table mark, hidden
    QLineEdit *Edit1;           // step one: the template, read-only
    QToolButton *SpeedButton1;  // 打开模版
    QLineEdit *Edit2;           // step two: the source workbook
    QToolButton *SpeedButton2;  // 选择文件
    QPushButton *BitBtn1;       // 导入
    QPushButton *BitBtn2;       // 取消

    void SpeedButton1Click();  // opens the template
    void SpeedButton2Click();  // chooses the source
    void BitBtn1Click();       // imports; closes the dialog on success

    // The open-file dialog; tests replace it. Returns the chosen file or "" when cancelled.
    using FileChooser = std::function<QString(QWidget *parent, const QString &dir)>;
    static void setFileChooser(FileChooser chooser);

protected:
    void showEvent(QShowEvent *event) override;

private:
    const MasterImport::Target *target_;
};

namespace Udr1 {

// The 导入 command of a master list: guards the list's dataset ("数据表未打开，请先查询！"),
// shows the import dialog for the table mark ("ghs", "kh", "sp", "zp") and afterwards reopens the
// list's dataset with all rows and refreshes its status bar.
void showImport(ListScreen &list, const QString &mark);

}  // namespace Udr1
