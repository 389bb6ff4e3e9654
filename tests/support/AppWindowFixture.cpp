#include "AppWindowFixture.h"

#include <QtTest>

namespace tesvane::test {

bool AppWindowFixture::open()
{
    m_db = std::make_unique<TempDatabase>(data::connections::mainWindow);
    if (!m_db->isOpen()) {
        m_error = m_db->error();
        return false;
    }
    if (!m_db->openAnother(data::connections::editor).isOpen()) {
        m_error = QStringLiteral("the editor's connection did not open");
        return false;
    }
    m_messages = std::make_unique<MessageRecorder>();
    m_settings = std::make_unique<QSettings>(m_db->folder() + QStringLiteral("/settings.ini"),
                                             QSettings::IniFormat);
    return true;
}

bool AppWindowFixture::makeWindows(bool show)
{
    m_main = std::make_unique<app::TForm1>(m_db->db());
    m_main->FormCreate();
    m_editor = new editor::TForm3(QSqlDatabase::database(data::connections::editor), m_main.get());
    m_editor->setSettings(m_settings.get());
    m_commands = std::make_unique<app::OrderCommands>(m_main.get(), m_editor);
    m_commands->setSettings(m_settings.get());
    if (!show)
        return true;
    m_main->show();
    return QTest::qWaitForWindowActive(m_main.get());
}

void AppWindowFixture::close()
{
    m_commands.reset();
    m_main.reset();
    m_editor = nullptr;
    m_messages.reset();
    m_settings.reset();
    m_db.reset();
}

} // namespace tesvane::test
