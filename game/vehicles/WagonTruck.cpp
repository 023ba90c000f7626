/*
 * Passes the wagon record to TruckAssembly and adds no behaviour.
 */
#include "game/vehicles/WagonTruck.h"

WagonTruck::WagonTruck() : TruckAssembly(truck_specs::wagon()) {}
