/*
 * A default-constructible TruckAssembly with its spec already chosen by the constructor.
 */
#pragma once
#include "game/vehicles/TruckAssembly.h"

class TailerTruck : public TruckAssembly {
public:
    TailerTruck();
};
