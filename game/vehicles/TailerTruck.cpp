/*
 * Passes the tailer spec to TruckAssembly; construction alone creates no sprites.
 */
#include "game/vehicles/TailerTruck.h"

TailerTruck::TailerTruck() : TruckAssembly(truck_specs::tailer()) {}
