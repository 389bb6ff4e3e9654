#pragma once

#include <QSqlDatabase>
#include <QString>

namespace tesvane::test {

// Orders whose figures were added up by hand (November 2026 is the range
// the tests mostly ask for):
//
//   YM1  原木订单 王老板      2026-11-01 (first day)  张三
//        樟子松 3 pcs 0.4806 m³ 576.72 ; 落叶松 2 pcs 0.226 m³ 203.4
//        (the second line's species differs from the header's 樟子松)
//   JC2  锯材订单 老李"木业'  2026-11-30 (last day)   李四
//        红松 10 pcs 1.2 m³ 1800 ; 红松 5 pcs 0.3333 m³, no value
//   YM3  原木订单 王老板      2026-10-31 (day before)  张三
//        樟子松 7 pcs 0.7 m³ 700
//   YM4  原木订单 王老板      2026-12-01 (day after)   张三
//        樟子松 1 pc 0.1 m³ 100
//   YM5  原木订单 张老板      2026-11-15               张三
//        樟子松 4 pcs 0.4 m³ 480.55 ; 樟子松 1 pc 0.0001 m³ 0.01
//
// November: 3 orders, 25 pieces, 2.6400 m³, 3060.68.
// All dates: 5 orders, 33 pieces, 3.4400 m³, 3860.68.
// The system record names the company 林海木业 at 林海路1号, 0451-1234567.
// Returns an empty text or the engine's message.
QString fillStatsFixture(QSqlDatabase db);

inline const QString quotedCustomer = QStringLiteral("老李\"木业'");

} // namespace tesvane::test
