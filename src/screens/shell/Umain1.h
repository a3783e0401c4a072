#pragma once
// Fmain1, the program's frame window: menus, toolbar, status bar with clock, the inner windows,
// permission gating, the current operator, and leaving the program.
#include <QHash>
#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;

class Fmain1 : public QMainWindow {
    Q_OBJECT
public:
    // Creates the window; reads the shop name for the caption. ok() is false when the shop row
    // could not be read (the message has been shown).
    explicit Fmain1(QWidget *parent = nullptr);
    ~Fmain1() override;
    bool ok() const { return ok_; }

    // The running instance, for screens that read the current operator.
    static Fmain1 *instance();

    // The current-operator state, fixed at the first show.
    QLabel *STyhm;
    QLabel *STkcsc;
    QLabel *STkcjg;
    QString operatorName() const;
    bool isAdministrator() const;

    QMdiArea *mdiArea() const { return mdi_; }
    QAction *action(const QString &objectName) const;

    // An inner window kind: its form name and how to make one.
    using Factory = std::function<QWidget *(Fmain1 *)>;
    static void registerInnerWindow(const QString &formName, Factory factory);
    // Shows the open window of that kind (restored, in front, focused) or creates one.
    QWidget *openInner(const QString &formName);
    QWidget *findInner(const QString &formName) const;
    // Dialogs opened from the menu, made when chosen.
    using DialogFactory = std::function<void(Fmain1 *)>;
    static void registerDialog(const QString &formName, DialogFactory factory);

    // The first-show work: operator, permissions, flags. Called by showEvent once; tests may
    // call it directly.
    void applyOperator();
    void updateClock();
    // Ends the program at once: no question, no backup offer (the lock screen's 取消).
    void endProgram();
    bool programEnded() const { return ended_; }

    // Menu commands.
    void lockScreen();
    void changeMyPassword();
    void showAbout();
    void contactUs();
    void openWebSite();
    void openCalculator();
    // Opens the operating manual in the browser, at the section of a screen (its form name is
    // the section's anchor) or at its beginning.
    void openManual(const QString &topic = {});
    void openQuestions();
    // Every form name F1 can ask the manual for: the registered inner windows and dialogs and
    // the windows of the shell.
    static QStringList helpTopics();
    // The topic for F1 pressed in w: the nearest screen around it, else the main window.
    static QString helpTopicFor(const QWidget *w);
    void setShopCaption(const QString &shopName);
    // 帮助 › 显示业务导航图: shows the diagram (made when there is none) and ticks the item.
    void showDiagram();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    QAction *addItem(QMenu *menu, const QString &objectName, const QString &caption,
                     const QString &formName = {});
    void openFormByName(const QString &formName);
    void openProgramFile(const QString &name);

    bool ok_ = true;
    bool shown_ = false;
    bool ended_ = false;
    QMdiArea *mdi_;
    QTimer *clock_;
    QLabel *panel0_;
    QLabel *panel1_;
    QLabel *panel2_;
    QLabel *panel3_;
    QHash<QString, QAction *> actions_;
};
