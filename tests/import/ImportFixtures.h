#pragma once

#include <QString>

namespace tesvane::test {

// A packing list committed under tests/import/fixtures.
inline QString importFixture(const QString &name)
{
    return qEnvironmentVariable("TESVANE_SOURCE_DIR") + QStringLiteral("/tests/import/fixtures/")
           + name;
}

} // namespace tesvane::test
