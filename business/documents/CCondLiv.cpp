#include "business/documents/CCondLiv.h"

CCondLiv::CCondLiv() : GDataTable(kTableId) {}
