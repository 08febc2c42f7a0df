/*
 * Fills the map list from the scenery table's rows.
 */
#include "app/data/Config.h"

#include "app/data/SceneryMapTable.h"

Config* CONFIG = nullptr;

Config::Config()
{
    for (const SceneryMapRow& row : kSceneryMapRows)
        maps.push_back(row.id);
}
