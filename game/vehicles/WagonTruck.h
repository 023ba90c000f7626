/*
 * A TruckAssembly with its spec already chosen by the constructor.
 */
#pragma once
#include "game/vehicles/TruckAssembly.h"

class WagonTruck : public TruckAssembly {
public:
    WagonTruck();
};
