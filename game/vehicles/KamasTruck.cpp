/*
 * Passes the kamas spec to TruckAssembly, which builds and drives the truck.
 */
#include "game/vehicles/KamasTruck.h"

KamasTruck::KamasTruck() : TruckAssembly(truck_specs::kamas()) {}
