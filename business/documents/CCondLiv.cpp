#include "business/documents/CCondLiv.h"
#include "data/GTableClasses.h"

CCondLiv::CCondLiv() : GDataTable(kTableId) {}

TRALON_TABLE_CLASS(CCondLiv);
