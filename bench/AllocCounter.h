#pragma once
// Heap allocations made by this process so far (the bench binary replaces the global operator
// new to count them).
long long AllocationCount();

// With MULLOOP_BENCH_ALLOC_SITES set, the call stacks of the allocations made inside
// AllocationSites::Window scopes are tallied while an AllocationSites is open, and printed to
// stderr (most frequent first, as module+offset addresses for addr2line) when it closes.
class AllocationSites {
 public:
  AllocationSites();
  ~AllocationSites();
  // Records the allocations of its lifetime (when a session is open).
  struct Window {
    Window();
    ~Window();
  };
  AllocationSites(const AllocationSites&) = delete;
  AllocationSites& operator=(const AllocationSites&) = delete;
};
