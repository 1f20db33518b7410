// Weighing-scale answers: the status, the weight and the tare weight of any
// bytes, and the port of any port file. A weight read is never negative.
#include <cstdio>
#include <cstdlib>

#include "register/payment/ScaleFields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), int(size));
  QByteArray answer = input.left(1024);
  scale_fields::Status(answer);
  const double weight = scale_fields::Weight(answer);
  if (!(weight >= 0)) {
    std::fprintf(stderr, "a weight below zero or no number\n");
    std::abort();
  }
  scale_fields::HasWeight(answer);
  const quint16 port = scale_fields::Port(input.left(64));
  if (port == 0) std::abort();
  return 0;
}
