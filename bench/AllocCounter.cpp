// Counts every global operator new of the bench binary, so a benchmark can see how many heap
// allocations one game frame makes.
#include "AllocCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<long long> allocations{0};

// Allocation sites: a fixed table, so recording never allocates itself.
constexpr int SITE_DEPTH = 14;
constexpr int SITE_SLOTS = 4096;
struct Site {
  void* frames[SITE_DEPTH];
  int depth;
  long long count;
};
Site sites[SITE_SLOTS];
int sitesUsed = 0;
int sitesOpen = 0;
int windowsOpen = 0;
bool sitesWanted = false;
// Set while this thread is inside RecordSite. If backtrace allocates, the nested Allocate is still
// counted, but its RecordSite returns at once instead of recursing without end.
thread_local bool recording = false;

// Finds an equal stack in the used part of the table by linear search, or appends one, then raises
// its count.
void RecordSite() {
  if (sitesOpen == 0 || windowsOpen == 0 || recording) return;
  recording = true;
  void* frames[SITE_DEPTH + 2];
  // Asks for 16 frames so that up to 14 remain without the two innermost; a stack of two or fewer
  // leaves nothing to record.
  int depth = backtrace(frames, SITE_DEPTH + 2) - 2;  // this function and Allocate
  if (depth > 0) {
    void** f = frames + 2;
    int i = 0;
    for (; i < sitesUsed; ++i)
      if (sites[i].depth == depth && std::memcmp(sites[i].frames, f, sizeof(void*) * depth) == 0) break;
    // Once all 4096 slots are taken, a new stack is dropped: i stays equal to sitesUsed, so the
    // increment below is skipped. Known stacks keep counting.
    if (i == sitesUsed && sitesUsed < SITE_SLOTS) {
      std::memcpy(sites[i].frames, f, sizeof(void*) * depth);
      sites[i].depth = depth;
      sites[i].count = 0;
      ++sitesUsed;
    }
    if (i < sitesUsed) ++sites[i].count;
  }
  recording = false;
}

void PrintSites() {
  std::sort(sites, sites + sitesUsed, [](const Site& a, const Site& b) { return a.count > b.count; });
  for (int i = 0; i < sitesUsed && i < 40; ++i) {
    std::fprintf(stderr, "allocation site: %lld times\n", sites[i].count);
    for (int d = 0; d < sites[i].depth; ++d) {
      Dl_info info{};
      // A saved frame is a return address, just past its call. The 1 subtracted below lands inside
      // the call, so a lookup names the calling line: offset 0x1240 prints as 0x123f.
      if (dladdr(sites[i].frames[d], &info) && info.dli_fname)
        std::fprintf(stderr, "  %s+0x%lx\n", info.dli_fname,
                     static_cast<unsigned long>(static_cast<char*>(sites[i].frames[d]) -
                                                static_cast<char*>(info.dli_fbase) - 1));
      else
        std::fprintf(stderr, "  %p\n", sites[i].frames[d]);
    }
  }
  sitesUsed = 0;
}

void* Allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (windowsOpen) RecordSite();
  // malloc(0) may return null, which would be taken for a failure below and throw.
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (windowsOpen) RecordSite();
  std::size_t a = static_cast<std::size_t>(align);
  // Rounds up to a multiple of the alignment for aligned_alloc: size 100 at 64 gives 163 / 64 * 64
  // = 128. Size 0 stays 0 and is replaced by one whole alignment unit.
  std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}
}  // namespace

long long AllocationCount() { return allocations.load(std::memory_order_relaxed); }

AllocationSites::AllocationSites() {
  if (!sitesWanted) {
    sitesWanted = std::getenv("MULLOOP_BENCH_ALLOC_SITES") != nullptr;
    if (sitesWanted) {  // backtrace loads its unwinder on first use, which allocates
      void* warm[2];
      backtrace(warm, 2);
    }
  }
  if (sitesWanted) ++sitesOpen;
}

AllocationSites::~AllocationSites() {
  if (!sitesWanted) return;
  // Sessions may nest, and the last to close prints. The count reaches 0 first, so allocations
  // made while printing are not recorded into the table being read.
  if (--sitesOpen == 0) PrintSites();
}

AllocationSites::Window::Window() { ++windowsOpen; }
AllocationSites::Window::~Window() { --windowsOpen; }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
// free releases memory from both malloc and aligned_alloc, so the sized and aligned forms need no
// path of their own.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
