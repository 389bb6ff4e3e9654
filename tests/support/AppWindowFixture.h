#pragma once

#include "TestSupport.h"
#include "app/OrderCommands.h"
#include "app/TForm1.h"
#include "editor/window/TForm3.h"

#include <QSettings>
#include <memory>

namespace tesvane::test {

// The main window as the program builds it, on a real SQLite file in a
// temporary folder: TForm1 with its list read, the order editor on its own
// connection (owned by the main window), the order commands between them,
// and every message box recorded. open() first, fill the database, then
// makeWindows(); close() ends it all in the right order.
class AppWindowFixture
{
public:
    // The database, the editor's connection and the message recorder; false
    // (with the reason in error()) when the database did not open.
    bool open();
    // Builds the windows on what the database holds now; with show, shows
    // the main window and waits until it is active (false if it never is).
    bool makeWindows(bool show = true);
    void close();

    QString error() const { return m_error; }
    TempDatabase &db() { return *m_db; }
    MessageRecorder &messages() { return *m_messages; }
    app::TForm1 *main() const { return m_main.get(); }
    editor::TForm3 *editorWindow() const { return m_editor; }
    app::OrderCommands *commands() const { return m_commands.get(); }
    // The program's settings file, in the database's folder; the order
    // commands and the editor keep their choices in it.
    QSettings *settings() const { return m_settings.get(); }

private:
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<app::TForm1> m_main;
    editor::TForm3 *m_editor = nullptr; // owned by m_main
    std::unique_ptr<app::OrderCommands> m_commands;
    QString m_error;
};

} // namespace tesvane::test
