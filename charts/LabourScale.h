#pragma once
// The amount axis of the labour curve: its top is the first of a fixed list
// of round figures at or above the largest daily amount, and its five ticks
// divide it evenly. Amounts above the last figure get no scale.

constexpr int kLabourTickCount = 5;

// The scale's top for the largest amount: 20, 30, 50, 75, 100, ..., 3000;
// 0 when the amount is 0 or less or above 3000.
int GetLabourScaleTop(int nMaxAmount);
