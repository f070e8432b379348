/*
 * Takes the first top that reaches the amount, so 50 gives 50 and 51 gives 75; kScaleTops must
 * stay ascending.
 */
#include "charts/LabourScale.h"

namespace {

constexpr int kScaleTops[] = {20,  30,  50,  75,  100, 125, 150, 175,  200,  250,  300,
                              350, 400, 500, 600, 700, 800, 1000, 1250, 1500, 2000, 3000};

} // namespace

int GetLabourScaleTop(int nMaxAmount)
{
    if (nMaxAmount <= 0)
        return 0;
    for (int top : kScaleTops)
        if (nMaxAmount <= top)
            return top;
    return 0;
}
