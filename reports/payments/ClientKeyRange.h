#pragma once
// The key range of a customer report's chosen order: the status chosen
// when the order begins with it, then the criteria's bounds of the next
// segment (code, name, post code, representative, family).
#include "business/parties/CClient.h"
#include "framework/yelbrin/EIxIndex.h"
#include "reports/framework/SPrintOption.h"

void KeyRangeClients(const EIxIndex* index, SPrintOption& provider, const ClientFilter& criteria);
