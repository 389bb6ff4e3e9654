#pragma once

#include <QSqlDatabase>
#include <QString>

namespace tesvane::test {

// A log order whose volumes under the scales were worked out by hand from
// the published rules (and the GOST 2708-75 cells quoted beside them):
//
//   YM-C1  原木订单  王老板  2026-12-01, company 林海木业
//   line  L m   D cm  N   stored GB   JAS          Brereton     GOST         Doyle (ft, in)
//   1     4     20    3   0.4524      0.160×3      0.126×3      0.147×3      13 ft 8 in: 13×3
//   2     6     30    2   1.0700      0.577×2      0.424×2      0.52×2       19 ft 12 in: 76×2
//   3     4     14    4   0.3004      0.078×4      0.062×4      0.073×4      13 ft 6 in: 3.25→3 ×4
//   4     11.8  16    1   0.2876      0.449        0.237        beyond 9.5 m 38 ft 6 in: 9.5→10
//   total             10  2.1104      2.395        1.711        1.773        213 bd ft
//
// JAS line 2: (30 + (6−4)/2)²·6/10000 = 0.5766; line 4: L′ 11, (16 + 3.5)²·
// 11.8/10000 = 0.448695. GB of the GOST lines (1–3): 1.8228.
//
//   JC-C2  锯材订单  one board: sawn timber has nothing to compare.
//
// Returns an empty text or the engine's message.
QString fillCompareFixture(QSqlDatabase db);

inline const QString compareOrder = QStringLiteral("YM-C1");
inline const QString sawnCompareOrder = QStringLiteral("JC-C2");

} // namespace tesvane::test
