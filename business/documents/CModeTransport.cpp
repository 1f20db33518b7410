#include "business/documents/CModeTransport.h"

CModeTransport::CModeTransport() : EDataTable(kTableId, nullptr) {}
