#include "base/PTableau.h"

#include <algorithm>

namespace {

void** NewSlots(int64_t capacity) {
  if (capacity >= MiniConAArrayData::kMaxSlots) throw std::bad_alloc();
  return new void*[static_cast<size_t>(capacity)];
}

}  // namespace

int32_t MiniConAArrayData::GrowthStep(int32_t count) {
  if (count <= 31) return 4;
  if (count < 8193) return count / 8;
  return 1024;
}

char* MiniConAArrayData::NewBlock(int32_t places) {
  const size_t bytes = sizeof(void*) + static_cast<size_t>(places) * static_cast<size_t>(nElementSize);
  auto* block = static_cast<char*>(::operator new(bytes));
  *reinterpret_cast<void**>(block) = pBlocks;
  pBlocks = block;
  return block + sizeof(void*);
}

void MiniConAArrayData::Init(int32_t elementSize, int32_t count, int32_t capacity) {
  nElementSize = elementSize;
  nCount = count;
  nCapacity = 0;
  nShares = 0;
  pSlots = nullptr;
  pBlocks = nullptr;
  bContiguous = 1;
  if (capacity < count) capacity = count;
  if (capacity == 0) return;
  void** slots = NewSlots(capacity);
  char* places;
  try {
    places = NewBlock(capacity);
  } catch (...) {
    delete[] slots;
    throw;
  }
  for (int32_t i = 0; i < capacity; ++i) slots[i] = places + static_cast<size_t>(i) * elementSize;
  pSlots = slots;
  nCapacity = capacity;
}

void MiniConAArrayData::InsertSlots(int32_t index, int32_t n, int32_t step) {
  const int64_t newCount = int64_t{nCount} + n;
  if (newCount >= kMaxSlots) throw std::bad_alloc();
  if (index > nCount) index = nCount;
  if (nCapacity < newCount || step != 0) {
    if (step == 0) step = GrowthStep(nCount);
    if (nCapacity + step < newCount) step = static_cast<int32_t>(newCount - nCapacity);
    void** slots = NewSlots(int64_t{nCapacity} + step);
    char* places;
    try {
      places = NewBlock(step);
    } catch (...) {
      delete[] slots;
      throw;
    }
    if (pSlots) bContiguous = 0;
    int32_t out = 0;
    int32_t next = 0;
    auto copy = [&](int32_t from, int32_t to) {
      for (int32_t i = from; i < to; ++i) slots[out++] = pSlots[i];
    };
    auto take = [&](int32_t count) {
      for (int32_t i = 0; i < count; ++i)
        slots[out++] = places + static_cast<size_t>(next++) * nElementSize;
    };
    if (index < nCount) {
      // Spares fill the opened slots first; fresh places take the rest.
      const int32_t spares = std::min(nCapacity - nCount, n);
      copy(0, index);
      copy(nCount, nCount + spares);
      take(n - spares);
      copy(index, nCount);
      copy(nCount + spares, nCapacity);
    } else {
      copy(0, nCapacity);
    }
    take(step - next);
    delete[] pSlots;
    pSlots = slots;
    nCapacity += step;
  } else if (index < nCount) {
    std::rotate(pSlots + index, pSlots + nCount, pSlots + nCount + n);
    bContiguous = 0;
  }
  nCount = static_cast<int32_t>(newCount);
}

void MiniConAArrayData::RemoveSlots(int32_t index, int32_t n) {
  if (n >= nCount) {
    RemoveAll();
    return;
  }
  if (index + n < nCount) {
    // The closed slots go behind the spares.
    std::rotate(pSlots + index, pSlots + index + n, pSlots + nCapacity);
    bContiguous = 0;
  }
  nCount -= n;
}

void MiniConAArrayData::RemoveAll() {
  FreeStorage();
  nCount = 0;
  nCapacity = 0;
  bContiguous = 1;
}

void MiniConAArrayData::FreeStorage() {
  delete[] pSlots;
  pSlots = nullptr;
  while (pBlocks) {
    void* next = *static_cast<void**>(pBlocks);
    ::operator delete(pBlocks);
    pBlocks = next;
  }
}

void MiniConAArrayData::AddRef(MiniConAArrayData* data) {
  if (data) ++data->nShares;
}

bool MiniConAArrayData::ReleaseRef(MiniConAArrayData* data) {
  if (!data) return false;
  if (data->nShares == 0) return true;
  --data->nShares;
  return false;
}

void MiniConAArrayData::SwapElements(int32_t a, int32_t b) {
  std::swap(pSlots[a], pSlots[b]);
  bContiguous = 0;
}

void MiniConAArrayData::MoveElement(int32_t from, int32_t to) {
  if (from < to)
    std::rotate(pSlots + from, pSlots + from + 1, pSlots + to + 1);
  else if (to < from)
    std::rotate(pSlots + to, pSlots + from, pSlots + from + 1);
  bContiguous = 0;
}
