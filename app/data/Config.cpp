#include "app/data/Config.h"

Config* CONFIG = nullptr;

Config::Config() : maps{4, 5, 6, 7, 8, 9, 10, 11} {}
