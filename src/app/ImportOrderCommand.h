#pragma once

#include <QObject>

class QSettings;

namespace tesvane::editor {
class TForm3;
}

namespace tesvane::app {

class TForm1;

// 导入码单… (and Ctrl+I) in the main window: the import dialog, then the
// order editor with the imported order as a new log order; once saved, the
// editor offers 材积对照 with the supplier's scale chosen.
class ImportOrderCommand : public QObject
{
    Q_OBJECT
public:
    // settings: where chosen column mappings are remembered (may be null).
    ImportOrderCommand(TForm1 *mainWindow, editor::TForm3 *editor, QSettings *settings,
                       QObject *parent = nullptr);

    // The offer after the save; supplierTitle is the scale as the user
    // knows it, empty when the list named none.
    static QString comparisonQuestion(const QString &supplierTitle);

public slots:
    void run();

private:
    void offerComparison(const QString &supplierScale);

    TForm1 *m_main;
    editor::TForm3 *m_editor;
    QSettings *m_settings;
};

} // namespace tesvane::app
