#include "management/app/GObjLib.h"

GObjLib::~GObjLib() = default;
