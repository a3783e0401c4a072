#pragma once
// "数据库设置", reached from the login window: where the shop's database is. Either the program's
// own file YKTData1.mdb, or a PostgreSQL server that several counters share (ServerSettings). The
// dialog can test the connection and make the shop's tables and built-in rows in an empty server
// database, or move the shop's file into an empty one ("迁移数据…"). A saved password is never shown again: its field stays empty, and left empty it keeps
// the saved one. The choice takes effect at the next start.
#include "data/ServerSettings.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class DatabaseSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // path: the settings file (ServerSettings::file(); tests give their own).
    explicit DatabaseSettingsDialog(const QString &path = ServerSettings::file(),
                                    QWidget *parent = nullptr);

    QRadioButton *fileChoice;
    QRadioButton *serverChoice;
    QLineEdit *host;
    QSpinBox *port;
    QLineEdit *database;
    QLineEdit *user;
    QLineEdit *password;
    QPushButton *testButton;
    QPushButton *createButton;
    QPushButton *moveButton;
    QPushButton *okButton;
    QPushButton *cancelButton;

    void testClick();
    void createClick();
    // Asks for the shop's file (fileChooser when set, as tests do; otherwise a file dialog),
    // then moves it.
    void moveClick();
    // Moves the file into the server database entered, with a progress window and the result.
    void moveFrom(const QString &file);
    std::function<QString(QWidget *parent, const QString &suggested)> fileChooser;
    void okClick();

private:
    // The settings as entered; nothing (with the focus on the field) when one is missing.
    std::optional<ServerSettings> entered();
    void updateEnabled();

    QString path_;
    std::optional<ServerSettings> saved_;
};
