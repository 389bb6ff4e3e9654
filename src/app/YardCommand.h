#pragma once

#include "data/Connection.h"

#include <QObject>
#include <QPointer>

namespace tesvane::yard {
class ChangeWatcher;
class YardWindow;
} // namespace tesvane::yard

namespace tesvane::app {

class TForm1;

// 工具 → 手机检尺…: opens the window 手机检尺 (one for the main window's
// life), and keeps the main list up to date with the phones' lines,
// whichever process serves them.
class YardCommand : public QObject
{
    Q_OBJECT
public:
    // database: how the window's server opens its own connection.
    YardCommand(TForm1 *main, data::DatabaseOptions database);

    // The window once opened, else null.
    yard::YardWindow *window() const;

public slots:
    void open();

private:
    TForm1 *m_main;
    data::DatabaseOptions m_database;
    QPointer<yard::YardWindow> m_window;
    yard::ChangeWatcher *m_watcher = nullptr;
};

} // namespace tesvane::app
