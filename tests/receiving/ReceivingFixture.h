#pragma once

#include <QSqlDatabase>
#include <QString>

namespace tesvane::test {

// A supplier's JAS packing list and two tallies that check it, with known
// differences. JAS per log from the published 3.9 m and 5.9 m values
// (3.9 m: 16/20/24/30/40 cm = 0.100/0.156/0.225/0.351/0.624; 5.9 m × 30 cm
// = 0.531); 3.9 m × 22 cm is worked: 22²·3.9/10000 = 0.18876 → 0.189. GB
// per log by the national formula V = 0.7854·L·(D + 0.5L + 0.005L² +
// 0.000125·L·(14−L)²·(D−10))²/10000, four decimals (it gives the published
// 4 m × 20 cm example, 0.160176): 3.9×20 0.1554, 5.9×30 0.5386, 3.9×22
// 0.1857, 3.9×30 0.3340, 3.9×40 0.5801.
//
//   LB-R1  imported, 来货检尺法 JAS        YM-R2 and YM-R3 check it
//   bundle  declared                          received                          JAS diff    %       GB received
//   B1      7+5 × 3.9/20 (1.092 + none:       12 × 3.9/20 = 1.872 (YM-R2)       0.000       0.00    12 × 0.1554 = 1.8648
//           5 × 0.156 = 0.780) = 1.872
//   B2      8 × 5.9/30 = 4.248                6 × 5.9/30 = 3.186, two short     −1.062    −25.00    6 × 0.5386 = 3.2316
//   B3      5 × 3.9/24 = 1.125                5 × 3.9/22 = 0.945, a class down  −0.180    −16.00    5 × 0.1857 = 0.9285
//   B4      4 × 3.9/16 = 0.400                never received                    −0.400   −100.00    -
//   B5      never declared                    3 × 3.9/30 = 1.053                +1.053       -      3 × 0.3340 = 1.0020
//   (none)  never declared                    2 × 3.9/40 = 1.248 (YM-R3)        +1.248       -      2 × 0.5801 = 1.1602
//   total   29 logs, 7.645                    28 logs, 8.304                    +0.659     +8.62    8.1871
//   (0.659 / 7.645 = 8.620 %); at 200 per m³ the difference is worth 131.80.
//
//   JC-R4  a sawn-timber order; company 林海木业.
//
// Returns an empty text or the engine's message.
QString fillReceivingFixture(QSqlDatabase db);

inline const QString packingOrder = QStringLiteral("LB-R1");
inline const QString firstTally = QStringLiteral("YM-R2");
inline const QString secondTally = QStringLiteral("YM-R3");
inline const QString sawnTally = QStringLiteral("JC-R4");

// The fixture's check as --receiving-check prints it (with --price 200).
inline const QString fixtureCheckText = QStringLiteral(
    "bundle\tdeclared_pieces\treceived_pieces\tdeclared_volume\treceived_volume\tdifference\t"
    "difference_pct\tgb_volume\n"
    "B1\t12\t12\t1.872\t1.872\t0.000\t0.00\t1.8648\n"
    "B2\t8\t6\t4.248\t3.186\t-1.062\t-25.00\t3.2316\n"
    "B3\t5\t5\t1.125\t0.945\t-0.180\t-16.00\t0.9285\n"
    "B4\t4\t-\t0.400\t-\t-0.400\t-100.00\t-\n"
    "B5\t-\t3\t-\t1.053\t1.053\t-\t1.0020\n"
    "no bundle\t-\t2\t-\t1.248\t1.248\t-\t1.1602\n"
    "total\t29\t28\t7.645\t8.304\t0.659\t8.62\t8.1871\n");
inline const QString fixtureClaimRow = QStringLiteral("claim\t\t\t\t\t131.80\t\t\n");

} // namespace tesvane::test
