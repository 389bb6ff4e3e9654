#pragma once

#include "data/Connection.h"

#include <QString>
#include <cstdio>

namespace tesvane::yard {

// What --serve-yard asked for.
struct ServeRequest
{
    bool requested = false;
    QString listen; // empty: every address of this machine
    quint16 port = 8765;
};

// Serves the yard page and API without a window until SIGTERM or Ctrl+C.
// Prints the pairing address (http://…) as one line on out at the start,
// and again each time the code changes (used or run out). Exit 0 after a
// clean stop, 1 when the database or the port cannot be opened. Needs a
// QCoreApplication.
int runServeCommand(const data::DatabaseOptions &database, const ServeRequest &request, FILE *out,
                    FILE *err);

} // namespace tesvane::yard
