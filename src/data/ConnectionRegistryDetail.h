#pragma once

#include "Connection.h"

// How openConnection and closeConnection enter and leave the registry
// (ConnectionRegistry.h); nothing else calls these.
namespace tesvane::data::registry {

void addOpened(const QString &name, const DatabaseOptions &options);
void remove(const QString &name);

} // namespace tesvane::data::registry
