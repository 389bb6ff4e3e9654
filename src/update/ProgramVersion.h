#pragma once

#include <QString>

namespace tesvane::update {

// The program version number: major and minor part of the file version joined
// as decimal text "major.minor" and read as a number, so 2.2.0.0 gives 2.2,
// 3.0.0.0 gives 3 and 2.10.0.0 gives 2.1. A version text without a readable
// major and minor part gives 0.
double programVersionNumber(const QString &fileVersion);

// The project version the program was built with: "2.2.0.0".
QString programVersionText();

// The running program's number, from the project version it was built with.
double currentProgramVersionNumber();

// Shortest general decimal text of a version number: 2.2 -> "2.2", 3 -> "3".
QString versionNumberText(double number);

} // namespace tesvane::update
