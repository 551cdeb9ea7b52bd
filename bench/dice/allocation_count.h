#pragma once
// How many times operator new has run in this program (it is replaced in
// allocation_count.cpp, out of line, so the count sees every allocation).
long AllocationCount();
