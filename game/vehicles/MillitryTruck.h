/*
 * Adds no state or behaviour to TruckAssembly, only a choice of spec.
 */
#pragma once
#include "game/vehicles/TruckAssembly.h"

class MillitryTruck : public TruckAssembly {
public:
    MillitryTruck();
};
