#pragma once

#include <QSqlDatabase>
#include <QString>

namespace tesvane::data {

// A reading command may open a database last written by an older version
// of the program, without changing it. What the later layout steps added
// is then shown to this connection alone, in its own temporary schema: a
// table a later step adds reads as empty, a column it adds as null. Every
// reader thus runs its statements of today's layout unchanged, however
// many steps are added. SQLite only. Empty text when done, else the
// engine's message.
QString showLatestLayout(QSqlDatabase db);

} // namespace tesvane::data
