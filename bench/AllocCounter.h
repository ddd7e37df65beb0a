#pragma once
// Heap allocations made by this process so far (the bench binary replaces the global operator
// new to count them).
long long AllocationCount();
