#pragma once

// How many times this program's global operator new has been called so far. The counting
// operator new is part of the benchmark program only, never of the product.
long AllocationCount();
