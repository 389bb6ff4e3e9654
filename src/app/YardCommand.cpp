#include "YardCommand.h"

#include "TForm1.h"
#include "yard/ChangeWatcher.h"
#include "yard/window/YardWindow.h"

namespace tesvane::app {

YardCommand::YardCommand(TForm1 *main, data::DatabaseOptions database)
    : QObject(main), m_main(main), m_database(std::move(database))
{
    m_watcher = new yard::ChangeWatcher(main->database(), yard::ChangeWatcher::defaultIntervalMs, this);
    connect(m_watcher, &yard::ChangeWatcher::changed, main, &TForm1::refreshKeepingOrder);
}

yard::YardWindow *YardCommand::window() const
{
    return m_window.data();
}

void YardCommand::open()
{
    if (!m_window) {
        m_window = new yard::YardWindow(m_main->database(), m_database, m_main);
        connect(m_watcher, &yard::ChangeWatcher::changed, m_window.data(), &yard::YardWindow::readPhones);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace tesvane::app
