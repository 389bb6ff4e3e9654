#pragma once

#include <QObject>

class QSettings;

namespace tesvane::editor {
class TForm3;
}

namespace tesvane::app {

class TForm1;

// 导入码单… (and Ctrl+I) in the main window: the import dialog, then the
// order editor with the imported order as a new log order.
class ImportOrderCommand : public QObject
{
    Q_OBJECT
public:
    // settings: where chosen column mappings are remembered (may be null).
    ImportOrderCommand(TForm1 *mainWindow, editor::TForm3 *editor, QSettings *settings,
                       QObject *parent = nullptr);

public slots:
    void run();

private:
    TForm1 *m_main;
    editor::TForm3 *m_editor;
    QSettings *m_settings;
};

} // namespace tesvane::app
