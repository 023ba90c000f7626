/*
 * A TruckAssembly that differs only in the spec its constructor picks.
 */
#pragma once
#include "game/vehicles/TruckAssembly.h"

class KamasTruck : public TruckAssembly {
public:
    KamasTruck();
};
