#include "exchange/bo2fo/CBO2FOElements.h"

namespace {

// The fields of a customer that stay at the back office, by dictionary id.
constexpr uint32_t kClientExcluded[] = {
    1204, 1205, 1206, 1208, 1209, 1210, 1211, 1214, 1216, 1298, 1299, 1300, 1302, 1303, 1304, 1305, 2228, 2412, 2416,
    2758, 7340, 7434, 7650, 8359, 8369, 8625, 8626, 8926, 9021, 9776, 10196, 10220, 11240, 11244, 11245, 12079, 13762,
    13810, 13907, 14106, 15244, 15245, 15246, 15247, 15248, 15249, 15841, 15885, 16151, 16535, 16794, 16798, 18545,
    18546, 18575, 18577, 18578, 19502, 23509, 23510, 23522, 23523, 23535, 23536, 23548, 23549, 23577, 23578, 23579,
    23580, 23582, 23583, 23584, 23585, 23587, 23588, 23589, 23590, 23592, 23593, 23594, 23595, 23707, 24601, 24634,
    24667, 24733};

}  // namespace

CBO2FOClient::CBO2FOClient() : CBO2FOElement(kClientExcluded) {}

CBO2FOClient::~CBO2FOClient() { RemoveContacts(); }

CBO2FOContact* CBO2FOClient::AddContact() { return static_cast<CBO2FOContact*>(AddChild(CBO2FOContact::kElement)); }

void CBO2FOClient::RemoveContacts() { RemoveChildren(CBO2FOContact::kElement); }
