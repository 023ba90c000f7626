// SPDX-License-Identifier: MIT
// Prints the sample's checksum as trig-sample.txt records it, for the browser build to compare.
#include "TrigSample.h"

#include <inttypes.h>
#include <stdio.h>

int main(void) {
    printf("%016" PRIx64 "\n", trig_sample_checksum(TRIG_SAMPLE_COUNT));
    return 0;
}
