#include "data/ErFieldLinked.h"

ErField* ErFieldLinked::Clone() const { return new ErFieldLinked(*this); }
