#pragma once

#include <QString>

class CServiceStore;

// Loads the service's seed file (JSON, see README.md) into a store: accounts with their favourite
// groups, favourites and blocks. All or nothing: a file with any error leaves the store unchanged.
class CSeedFile
{
public:
    static bool Load(const QString& path, CServiceStore& store, QString* error);
};
