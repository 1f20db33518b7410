#include "framework/tervil/CFilterTable.h"

CFilterTable::~CFilterTable() = default;
