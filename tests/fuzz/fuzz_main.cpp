// The libFuzzer entry of one harness, chosen when it is built (CORVANE_FUZZ_HARNESS).
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return CORVANE_FUZZ_HARNESS(data, size);
}
