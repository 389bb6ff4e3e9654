#pragma once

#include "TestSupport.h"
#include "Typing.h"
#include "editor/window/TForm3.h"

#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace tesvane::test {

// A real order database opened under the editor's connection, an editor on
// it and a message recorder, fresh for every test function.
struct EditorFixture
{
    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<MessageRecorder> messages;
    std::unique_ptr<editor::TForm3> form;

    bool open()
    {
        db = std::make_unique<TempDatabase>(data::connections::editor);
        if (!db->isOpen())
            return false;
        messages = std::make_unique<MessageRecorder>();
        form = std::make_unique<editor::TForm3>(db->db());
        return true;
    }

    void close()
    {
        form.reset();
        messages.reset();
        db.reset();
    }

    bool setSmartPrice(bool on)
    {
        return db->exec(QStringLiteral("UPDATE [系统表] SET [启用单价模式] = ? WHERE [编号] = 1"),
                        {on ? QStringLiteral("真") : QStringLiteral("假")});
    }

    // Shows the editor (reading the system record) and waits until it is active.
    bool showForm()
    {
        form->show();
        return QTest::qWaitForWindowActive(form.get());
    }

    void setupMode(editor::EditorMode mode)
    {
        using editor::EditorMode;
        const editor::HeaderBoxes header{QStringLiteral("YM20261201080000001"),
                                            QDate(2026, 12, 1), QStringLiteral("甲木业"),
                                            QStringLiteral("张三"), QStringLiteral("樟子松")};
        const QDateTime now(QDate(2026, 12, 12), QTime(9, 30));
        switch (mode) {
        case EditorMode::NewLog:
            form->setupNewLogOrder(QStringLiteral("YM20261212093000000"), now);
            break;
        case EditorMode::NewSawn:
            form->setupNewSawnOrder(QStringLiteral("JC20261212093000000"), now);
            break;
        case EditorMode::ReviewLog:
            form->setupReviewLogOrder(header);
            break;
        case EditorMode::ReviewSawn:
            form->setupReviewSawnOrder(header);
            break;
        }
    }
};

} // namespace tesvane::test
