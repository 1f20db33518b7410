#include "data/ErBufferFactory.h"

#include "data/ErBuffer.h"
#include "data/ErBufferBlob.h"
#include "data/ErBufferDateTime.h"
#include "data/ErBufferGuid.h"
#include "data/ErBufferInteger.h"
#include "data/ErBufferNumber.h"
#include "data/ErBufferRaw.h"
#include "data/ErBufferText.h"

namespace {

constexpr int16_t kFirstType = -1;
constexpr int16_t kLastType = 37;

// Zero-initialised before any constructor runs, so a registrar of any
// library file may fill it during static initialisation.
ErBufferCreator g_creators[kLastType - kFirstType + 1];

constexpr int16_t kDefaultWidths[31] = {
    256, 4, 8, 8, 4, 4, 4, 256, 4, 256,  // 0-9
    256, 256, 4, 1, 1, 2, 2, 4, 4, 1,    // 10-19
    8, 1, 4, 4, 256, 0, 0, 0, 8, 0,      // 20-29
    0,                                   // 30
};

bool IsKnownType(int16_t type) { return type >= kFirstType && type <= kLastType; }

}  // namespace

int16_t GetErBufferDefaultWidth(int16_t type) {
  const uint16_t index = static_cast<uint16_t>(type);
  return index <= 30 ? kDefaultWidths[index] : 256;
}

ErBuffer* CreateErBuffer(int16_t type, int width, uint8_t flag) {
  if (width < 0) width = GetErBufferDefaultWidth(type);
  ErBufferCreator creator = IsKnownType(type) ? g_creators[type - kFirstType] : nullptr;
  if (!creator) creator = g_creators[0];
  return creator(width, flag);
}

ErBufferRegistrar::ErBufferRegistrar(int16_t type, ErBufferCreator creator) : m_type(type) {
  if (IsKnownType(type)) g_creators[type - kFirstType] = creator;
}

ErBufferRegistrar::~ErBufferRegistrar() {
  if (IsKnownType(m_type)) g_creators[m_type - kFirstType] = nullptr;
}

// The buffer classes, registered in this order when the library is loaded
// and cleared in the reverse order when it is unloaded.
namespace {

ErBufferRegistrar g_registrars[] = {
    {-1, &CreateErBufferOf<ErBufferRaw>},
    {0, &CreateErBufferOf<ErBufferZString>},
    {1, &CreateErBufferOf<ErBufferInt32>},
    {26, &CreateErBufferOf<ErBufferInt64>},
    {27, &CreateErBufferOf<ErBufferUInt64>},
    {2, &CreateErBufferOf<ErBufferDouble>},
    {28, &CreateErBufferOf<ErBufferTimeStamp>},
    {4, &CreateErBufferOf<ErBufferDate>},
    {5, &CreateErBufferOf<ErBufferTime>},
    {6, &CreateErBufferOf<ErBufferbdBool>},
    {7, &CreateErBufferOf<ErBufferStr>},
    {9, &CreateErBufferOf<ErBufferAutre>},
    {12, &CreateErBufferOf<ErBufferDec32>},
    {13, &CreateErBufferOf<ErBufferInt8>},
    {14, &CreateErBufferOf<ErBufferUInt8>},
    {15, &CreateErBufferOf<ErBufferInt16>},
    {16, &CreateErBufferOf<ErBufferUInt16>},
    {18, &CreateErBufferOf<ErBufferUInt32>},
    {19, &CreateErBufferOf<ErBufferBool>},
    {20, &CreateErBufferOf<ErBufferDec64>},
    {29, &CreateErBufferOf<ErBufferCurrency>},
    {21, &CreateErBufferOf<ErBufferCharacter>},
    {22, &CreateErBufferOf<ErBufferInt>},
    {23, &CreateErBufferOf<ErBufferFloat>},
    {32, &CreateErBufferOf<ErBufferBlob>},
    {30, &CreateErBufferOf<ErBufferGuid>},
    {25, &CreateErBufferOf<ErBufferChaine>},
    {33, &CreateErBufferOf<ErBufferBlobText>},
    {34, &CreateErBufferOf<ErBufferBlobRichText>},
    {35, &CreateErBufferOf<ErBufferBlobImage>},
    {36, &CreateErBufferOf<ErBufferBlobSound>},
    {37, &CreateErBufferOf<ErBufferBlobVideo>},
};

}  // namespace
