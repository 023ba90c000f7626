/*
 * Passes the millitry spec to TruckAssembly, whose init() creates the parts later.
 */
#include "game/vehicles/MillitryTruck.h"

MillitryTruck::MillitryTruck() : TruckAssembly(truck_specs::millitry()) {}
